#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"

#include <cstdint>
#include <functional>
#include <string>

namespace stage {

class Action;
class ActionManager;
class EventDispatcher;
class ProgramState;
class Renderer;
class Scene;
class Scheduler;
class Touch;

/// A scene-graph node: a transform (position, anchor, size, scale, rotation), visual state
/// (visibility, opacity, colour), children ordered by z-order, and behaviour bound to its life on the
/// tree (actions, per-frame update, timers and event listeners).
///
/// Children are retained by their parent. A node that leaves the tree pauses its actions, timers and
/// listeners; `cleanup()` (run by `removeFromParent()` and the other removals with cleanup) stops them
/// for good. A destroyed node always drops its actions, timers and listeners, so nothing outlives it.
class Node : public Ref {
  public:
    /// Value for `getTag()` when none was set.
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    ~Node() override;

    /// Hook for subclasses; `create()` calls it. Returns false to make `create()` fail.
    virtual bool init();

    // --- transform --------------------------------------------------------------------------------

    /// Position of the anchor point in the parent's space, in points (y up). Default (0, 0).
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    /// Anchor as a fraction of the content size: (0, 0) bottom-left .. (1, 1) top-right. Default (0, 0).
    /// Position, rotation and scale apply around it.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    /// The anchor in points of the node's own space (anchor × content size).
    Vec2 getAnchorPointInPoints() const;

    /// Untransformed size in points. Default (0, 0).
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    /// Uniform scale; sets both axes. Default 1. Negative mirrors.
    void setScale(float scale) { setScale(scale, scale); }
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX) { setScale(scaleX, scaleY_); }
    void setScaleY(float scaleY) { setScale(scaleX_, scaleY); }
    /// The x scale (only meaningful as "the" scale when both axes are equal).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    /// Rotation in degrees, positive clockwise. Default 0.
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    /// Parent space from node space (translation, rotation, scale around the anchor).
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    /// World (scene) space from node space: the product of the transforms up to the root.
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

    /// World point to node point. A node collapsed by a zero scale (its own or an ancestor's) has no
    /// inverse; it answers (-1e9, -1e9), outside any content box, so hit tests on it miss.
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// As above, but node points are relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    /// The touch's location in this node's space.
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;

    /// The content rectangle (0, 0, content size) in the parent's space (axis-aligned hull).
    virtual Rect getBoundingBox() const;

    // --- visual state -----------------------------------------------------------------------------

    /// An invisible node draws neither itself nor its children. Actions and timers still run.
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    /// Own opacity 0..255. Default 255. The displayed opacity is own × parent's displayed / 255 when the
    /// parent cascades opacity.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return realOpacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    /// Own colour, multiplied into drawn pixels. Default white. Cascades like opacity.
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return realColor_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    /// Whether this node passes its displayed opacity / colour on to its children. Default true for
    /// nodes, false for scenes and layers (a layer's own opacity is then its own business).
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // --- children ---------------------------------------------------------------------------------

    /// Adds and retains `child` (ignored with an error log if null or already parented).
    /// Children draw in ascending z-order; equal z-orders draw in the order they were added.
    /// If this node is on the running tree, the child enters it too.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);

    /// Removes `child` (no-op if not a child). With cleanup its actions, timers and listeners stop.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    /// Removes this node from its parent, with cleanup. No-op without a parent.
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);

    /// First child with that tag / name, or null.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const Vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    /// The scene this node is in, or null when it is not under a scene.
    Scene* getScene() const;

    /// Changes the z-order; among equal z-orders the node then counts as the most recently added.
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    /// Re-orders `child` (same as `child->setLocalZOrder(z)`).
    void reorderChild(Node* child, int localZOrder);
    /// Sorts children by (z-order, order of arrival) if anything changed. Called by `visit`.
    void sortAllChildren();

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // --- life on the tree -------------------------------------------------------------------------

    /// Called when the node (or an ancestor) joins the running scene: resumes its actions, timers and
    /// listeners, then enters the children. Overrides must call the base.
    virtual void onEnter();
    /// Called after a scene transition that brought this node in has finished.
    virtual void onEnterTransitionDidFinish();
    /// Called when the node leaves the running tree: exits the children, then pauses its own actions,
    /// timers and listeners. Overrides must call the base.
    virtual void onExit();
    /// Stops actions, timers and listeners of this node and all its descendants.
    virtual void cleanup();
    /// True between onEnter and onExit.
    bool isRunning() const { return running_; }

    /// Pauses / resumes this node's actions, timers, update and listeners (not the children's).
    void pause();
    void resume();

    // --- per-frame update and timers --------------------------------------------------------------

    /// Calls `update(dt)` every frame from now on. Lower priorities run first; default 0.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    /// Per-frame hook; `dt` in seconds (scaled by the scheduler's time scale).
    virtual void update(float dt);

    using TimerCallback = std::function<void(float)>;
    /// Runs `callback` after `delay` seconds, then every `interval` seconds (0 = every frame), in all
    /// `repeat + 1` times (`repeat` = `REPEAT_FOREVER` never stops). The callback gets the time since
    /// its previous call as the scheduler counts it: the interval, the delay for a delayed first call,
    /// the frame's time for interval 0. Scheduling an existing key replaces its interval, repeat and delay.
    void schedule(const TimerCallback& callback, float interval, unsigned repeat, float delay, const std::string& key);
    /// Every `interval` seconds, forever.
    void schedule(const TimerCallback& callback, float interval, const std::string& key);
    /// Once, after `delay` seconds.
    void scheduleOnce(const TimerCallback& callback, float delay, const std::string& key);
    /// No-op for unknown keys; safe from inside the callback itself.
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    /// Stops the timers and the per-frame update.
    void unscheduleAllCallbacks();
    static constexpr unsigned REPEAT_FOREVER = 0xfffffffeu;

    // --- actions ----------------------------------------------------------------------------------

    /// Starts `action` on this node and returns it (null is ignored and returned). Actions of a node
    /// that is not running wait until it enters the tree.
    Action* runAction(Action* action);
    /// Safe from inside any action's callback, including one of this node's own.
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    /// Hook for frame-by-frame animation: shows frame `index` (0-based) of the running animation, whose
    /// frame object is `frame` (a sprite frame, for sprites). The base ignores it.
    virtual void setAnimationFrame(Ref* frame, int index);

    // --- drawing ----------------------------------------------------------------------------------

    /// Draws the subtree: children with negative z-order, then `draw`, then the rest. Invisible nodes
    /// and their subtrees are skipped. `parentToWorld` maps the parent's space to world points.
    /// Subclasses may wrap it (a clipping node pushes a clip around the children).
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    /// Draws this node alone with `nodeToWorld`. The base draws nothing.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);

    /// The built-in grey-scale look for this node's own drawing (not its children's). Default off.
    void setGreyscale(bool grey) { greyscale_ = grey; }
    bool isGreyscale() const { return greyscale_; }
    /// A custom shader program state (retained; null for none). Kept for the game to read back;
    /// renderers without custom shaders draw the node normally.
    void setProgramState(ProgramState* state);
    ProgramState* getProgramState() const;

    /// Free slot for the user's data; not owned.
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    /// Services of the director this node runs under.
    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

  protected:
    Node();
    template <class T, class... A> friend T* createWithInit(A&&...);

    /// Re-computes displayed opacity / colour from the parent's and pushes them down.
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);
    /// Called when the transform changed (position, anchor, size, scale or rotation).
    void markTransformDirty() { transformDirty_ = true; }

  private:
    void insertChild(Node* child, int z);
    void detachChild(Node* child, std::size_t index, bool cleanup);

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;

    bool visible_ = true;
    uint8_t realOpacity_ = 255, displayedOpacity_ = 255;
    Color3B realColor_, displayedColor_;
    bool cascadeOpacity_ = true, cascadeColor_ = true;

    Node* parent_ = nullptr;
    Vector<Node*> children_;
    bool reorderDirty_ = false;
    int localZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    int tag_ = INVALID_TAG;
    std::string name_;
    bool running_ = false;
    void* userData_ = nullptr;
    bool greyscale_ = false;
    RefPtr<Ref> programState_; // a ProgramState; see ProgramState.cpp
};

} // namespace stage
