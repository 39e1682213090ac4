#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

#include <functional>
#include <string>

namespace stage {
class Sprite;
class Touch;
} // namespace stage

/// A flat picture the player drags with a finger and that glides back home when released. The node
/// stays where its owner put it; only its picture child `sprite` moves (positions in the node's own
/// space). A touch grabs it less than 100 units from the picture's current position; the picture then
/// closes 15·dt of the gap to the finger every frame. Every part sees every touch (its listener does
/// not swallow) and claims each one. Main thread only.
class DraggablePartSprite : public stage::Node {
public:
    /// The part showing the picture file `name` (with extension), or null when allocation fails.
    static DraggablePartSprite* createFromFileName(const std::string& name);
    ~DraggablePartSprite() override;

    /// `initAnimation(name)` then `init`; returns what `init` returns.
    bool initFromFileName(const std::string& name);
    /// Creates `sprite` from the file, adds it and takes its position as `homePosition`. A picture
    /// that does not load gives an empty sprite (logged by the engine); false only when no sprite
    /// could be made at all.
    bool initAnimation(const std::string& name);
    /// Installs the touch listener and the per-frame `update`; true.
    bool init() override;
    void CreateTouchListeners();

    /// While dragging and enabled, pulls `sprite` toward `dragTarget`.
    void update(float dt) override;
    /// Stops the loop sound, plays the drop sound and pulls the picture home for 0.5 s.
    void returnToOriginalPosition();
    void returnUpdate(float dt);
    /// Back to the per-frame `update`, ending a return early.
    void turnOffSchedule();
    /// False also stops every action on the part and ends a return in progress.
    void setAllowReturn(bool allow);
    /// Sound files for grab, release and while held (empty: none).
    void setSounds(const std::string& pick, const std::string& drop, const std::string& loop);
    void stopSounds();

    std::function<void()> onPick;
    std::function<void()> onDrop;
    stage::Sprite* sprite = nullptr;
    /// Where the owner wants the picture to end up (node space); far away until the owner sets it.
    stage::Vec2 targetPoint{1000000.0f, 1000000.0f};
    stage::Vec2 dragTarget;
    stage::Vec2 homePosition;
    bool allowReturn = true;
    bool enabled = true;
    bool dragging = false;
    bool tapOnly = false;
    std::string pickSound, dropSound, loopSound;
    int loopSoundId = 0;
    int touchId = 0;

    /// Grab radius around the picture, in node units.
    static constexpr float GRAB_DISTANCE = 100.0f;

protected:
    DraggablePartSprite() = default;
    template <class T, class... A> friend T* stage::createWithInit(A&&...);

private:
    bool touchBegan(stage::Touch* touch);
    void touchMoved(stage::Touch* touch);
    void touchEnded(stage::Touch* touch, bool cancelled);
    void pullSpriteToward(const stage::Vec2& target, float dt);
};
