/*
 * Keeps a tree of nodes and carries transforms, opacity, colour, running state and drawing from
 * parents to children. Transforms are cached and rebuilt when next read after a change, while
 * displayed opacity and colour are pushed down the subtree as soon as they change. Entering and
 * leaving a running tree resumes and pauses the timers, actions and listeners that the director's
 * managers hold for the node. Drawing walks the same tree, sorting children by z-order only after
 * a change.
 */
#include "engine/scene/Node.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/time/Action.h"
#include "engine/time/ActionManager.h"
#include "engine/time/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {
// Global so that re-ordering a child makes it the newest among equal z-orders.
uint64_t g_arrival = 0;
} // namespace

Node::Node() = default;

Node* Node::create() { return createWithInit<Node>(); }

Node::~Node() {
    // Nothing bound to a dead node may fire; the director outlives every node.
    Director* d = Director::getInstance();
    d->getActionManager()->removeTarget(this);
    d->getScheduler()->unscheduleAllForTarget(this);
    d->getEventDispatcher()->removeEventListenersForTarget(this);
    // A child may live on through other references, so its back pointer must not be left aimed at
    // this node.
    for (Node* child : children_) child->parent_ = nullptr;
}

bool Node::init() { return true; }

Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }
ActionManager* Node::getActionManager() const { return Director::getInstance()->getActionManager(); }
EventDispatcher* Node::getEventDispatcher() const { return Director::getInstance()->getEventDispatcher(); }

// --- transform -------------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

const AffineTransform& Node::getNodeToParentTransform() const {
    // Setters only mark the cache dirty, so several changes in a row cost one rebuild, at the next
    // read.
    if (transformDirty_) {
        // Clockwise rotation in a y-up space: (1, 0) turns towards (0, -1).
        float rad = degreesToRadians(rotation_);
        float c = std::cos(rad), s = std::sin(rad);
        Vec2 ap = getAnchorPointInPoints();
        AffineTransform t{c * scaleX_, -s * scaleX_, s * scaleY_, c * scaleY_, 0, 0};
        // Without a translation yet, this is where scale and rotation take the anchor. Subtracting
        // it from the position makes the anchor land exactly there. For size 100 by 40, anchor
        // (0.5, 0.5), scale 2 and position (200, 100), off is (100, 40) and the translation (100,
        // 60), so the anchor point (50, 20) maps to (200, 100).
        Vec2 off = t.apply(ap);
        t.tx = position_.x - off.x;
        t.ty = position_.y - off.y;
        transform_ = t;
        transformDirty_ = false;
    }
    return transform_;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // The right-hand transform is applied first, so each ancestor goes on the left while walking
    // up to the root. Nothing is cached across levels; a call costs one product per ancestor.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    const AffineTransform toWorld = getNodeToWorldTransform();
    // A node collapsed to nothing (a zero scale somewhere up the chain) has no point under any
    // touch: answer one far outside every content box rather than the untransformed point.
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0) return {-1e9f, -1e9f};
    return toWorld.inverse().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Shifts the origin from the bottom-left corner to the anchor: in a 100 by 40 node anchored in
    // the middle, (60, 25) becomes (10, 5).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2{};
}

Rect Node::getBoundingBox() const { return getNodeToParentTransform().applyToRect(Rect(Vec2{}, contentSize_)); }

// --- visual state ----------------------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
    realOpacity_ = opacity;
    // The node's own value is kept apart from the displayed one, so it survives changes of parent.
    // A missing or non-cascading parent counts as 255, which leaves the own value unchanged.
    uint8_t parentOpacity = (parent_ && parent_->cascadeOpacity_) ? parent_->displayedOpacity_ : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Computed in int, so the product cannot overflow, and rounded down: 128 under a parent at 128
    // gives 16384 / 255 = 64.
    displayedOpacity_ = static_cast<uint8_t>(realOpacity_ * parentOpacity / 255);
    // Without cascading the children are told 255, so they show their own opacity whatever this
    // node's is.
    uint8_t down = cascadeOpacity_ ? displayedOpacity_ : 255;
    for (Node* child : children_) child->updateDisplayedOpacity(down);
}

void Node::setColor(const Color3B& color) {
    realColor_ = color;
    // Same scheme as opacity, per channel, with white as the neutral value.
    Color3B parentColor = (parent_ && parent_->cascadeColor_) ? parent_->displayedColor_ : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    displayedColor_ = {static_cast<uint8_t>(realColor_.r * parentColor.r / 255),
                       static_cast<uint8_t>(realColor_.g * parentColor.g / 255),
                       static_cast<uint8_t>(realColor_.b * parentColor.b / 255)};
    Color3B down = cascadeColor_ ? displayedColor_ : Color3B::WHITE;
    for (Node* child : children_) child->updateDisplayedColor(down);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacity_ == enabled) return;
    cascadeOpacity_ = enabled;
    // Setting the unchanged value again recomputes the subtree; otherwise the children would keep
    // what the old flag gave them.
    setOpacity(realOpacity_);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColor_ == enabled) return;
    cascadeColor_ = enabled;
    setColor(realColor_);
}

// --- children --------------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        logError("Node::addChild: null child (parent \"%s\")", name_.c_str());
        return;
    }
    // A child is never moved silently between parents; it has to be removed from the old one
    // first.
    if (child->parent_) {
        logError("Node::addChild: child \"%s\" already has a parent", child->name_.c_str());
        return;
    }
    if (child == this) {
        logError("Node::addChild: a node cannot be its own child");
        return;
    }
    insertChild(child, localZOrder);
    // These run after insertChild because they read the child's parent_ to find the inherited
    // opacity and colour.
    child->setOpacity(child->realOpacity_);
    child->setColor(child->realColor_);
    if (running_) {
        child->onEnter();
        // The child's onEnter may already have removed it from this node, in which case the second
        // stage is skipped.
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Set before the add, so the child's onEnter already sees the tag when the parent is running.
    if (child) child->tag_ = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->name_ = name;
    addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int z) {
    reorderDirty_ = true;
    children_.pushBack(child);
    child->parent_ = this;
    child->localZOrder_ = z;
    // A new highest number places the child after existing siblings of equal z, so it draws in
    // front of them.
    child->orderOfArrival_ = ++g_arrival;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    long index = children_.getIndex(child);
    if (index >= 0) detachChild(child, static_cast<std::size_t>(index), cleanup);
}

void Node::detachChild(Node* child, std::size_t index, bool cleanup) {
    // Keep the child alive through its exit hooks even if they drop other references.
    RefPtr<Node> keep(child);
    // The exit hook and cleanup run while the child still has its parent, so they can still reach
    // the tree. A child that is not running gets no exit hook, but cleanup still applies.
    if (running_ && child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // An exit hook may have re-parented or removed it already.
    long now = children_.getIndex(child);
    // Searched afresh because the hooks may have changed the list and shifted the index. If the
    // child is gone, its parent_ may belong to another node by now and is left alone.
    if (now >= 0) {
        child->parent_ = nullptr;
        children_.erase(static_cast<std::size_t>(now));
    }
    (void)index;
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Iterates over a copy, since removeChild erases from children_ while the loop runs.
    Vector<Node*> old = children_;
    for (Node* child : old) removeChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children only. If several share the tag, the first in the current child
    // order wins, and sorting can change that order.
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // Null when the topmost node is not a Scene, as in a subtree not yet attached to one.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::setLocalZOrder(int z) {
    localZOrder_ = z;
    // Renewed even when z stays the same. If A and B were added in that order at z 0, calling
    // setLocalZOrder(0) on A draws it after B.
    orderOfArrival_ = ++g_arrival;
    if (parent_) parent_->reorderDirty_ = true;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (child && child->parent_ == this) child->setLocalZOrder(localZOrder);
}

void Node::sortAllChildren() {
    if (!reorderDirty_) return;
    reorderDirty_ = false;
    // Sorts plain pointers and swaps the finished list in, so children_ holds the complete set
    // throughout.
    std::vector<Node*> sorted = children_.raw();
    std::stable_sort(sorted.begin(), sorted.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    Vector<Node*> next;
    for (Node* n : sorted) next.pushBack(n);
    children_.swap(next);
}

// --- life on the tree ------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the hooks, so a child added during them enters at once through addChild. The
    // running_ test in the loop then keeps a child that has already entered from entering twice.
    running_ = true;
    resume();
    // The copy lets a hook add or remove siblings without disturbing the loop; the parent_ test
    // skips those that have left.
    Vector<Node*> kids = children_;
    for (Node* child : kids)
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    Vector<Node*> kids = children_;
    for (Node* child : kids)
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExit() {
    // The reverse of onEnter: children leave first, while this node is still running and not yet
    // paused.
    Vector<Node*> kids = children_;
    for (Node* child : kids)
        if (child->parent_ == this && child->running_) child->onExit();
    pause();
    running_ = false;
}

void Node::cleanup() {
    // Goes further than onExit, which only pauses: actions, timers and listeners are dropped for
    // good, down the whole subtree. A node removed without cleanup keeps them and resumes them
    // when it enters a tree again.
    stopAllActions();
    unscheduleAllCallbacks();
    getEventDispatcher()->removeEventListenersForTarget(this);
    Vector<Node*> kids = children_;
    for (Node* child : kids) child->cleanup();
}

void Node::pause() {
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
    getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
    getEventDispatcher()->resumeEventListenersForTarget(this);
}

// --- update and timers -----------------------------------------------------------------------------

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    // Off the tree the timer is registered as paused, and resume in onEnter starts it. The
    // callback captures this, which is why the destructor must unschedule it.
    getScheduler()->scheduleUpdate(this, priority, !running_, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(const TimerCallback& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    getScheduler()->schedule(callback, this, interval, repeat, delay, !running_, key);
}

void Node::schedule(const TimerCallback& callback, float interval, const std::string& key) {
    schedule(callback, interval, REPEAT_FOREVER, 0, key);
}

void Node::scheduleOnce(const TimerCallback& callback, float delay, const std::string& key) {
    schedule(callback, 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) { getScheduler()->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return getScheduler()->isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { getScheduler()->unscheduleAllForTarget(this); }

// --- actions ---------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        logError("Node::runAction: null action (node \"%s\")", name_.c_str());
        return nullptr;
    }
    // Follows the same rule as timers: an action given to a node that is not running waits for
    // onEnter.
    getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { getActionManager()->removeAction(action); }
void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { getActionManager()->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return getActionManager()->getActionByTag(tag, this); }

std::size_t Node::getNumberOfRunningActions() const {
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

void Node::setAnimationFrame(Ref*, int) {}

// --- drawing ---------------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // Returning here hides the whole subtree, since children are reached only through this visit.
    if (!visible_) return;
    AffineTransform world = parentToWorld * getNodeToParentTransform();
    // Must come before the loops, which rely on negative z-orders being first.
    sortAllChildren();
    const auto& kids = children_.raw();
    std::size_t i = 0;
    // Children with negative z go behind this node's own drawing, and i carries over to the second
    // loop. With z-orders -1, 0 and 2 the sequence is -1, this node, 0, 2.
    for (; i < kids.size() && kids[i]->localZOrder_ < 0; ++i) kids[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < kids.size(); ++i) kids[i]->visit(renderer, world);
}

void Node::draw(Renderer&, const AffineTransform&) {}

} // namespace stage
