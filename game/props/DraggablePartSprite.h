#pragma once

#include "game/props/DragFollower.h"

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
class DraggablePartSprite : public DragFollower {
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

    stage::Sprite* sprite = nullptr;
    /// Where the owner wants the picture to end up (node space); far away until the owner sets it.
    stage::Vec2 targetPoint{1000000.0f, 1000000.0f};

    /// Grab radius around the picture, in node units.
    static constexpr float GRAB_DISTANCE = 100.0f;

    stage::Vec2 heldPoint() const override;
    bool grabs(const stage::Vec2& nodePoint) const override;
    void showHeld(float scale) override;

  protected:
    DraggablePartSprite() = default;
    template <class T, class... A> friend T* stage::createWithInit(A&&...);

  private:
    bool touchBegan(stage::Touch* touch);
    void touchMoved(stage::Touch* touch);
    void touchEnded(stage::Touch* touch, bool cancelled);
    void pullTowards(const stage::Vec2& target, float dt) override;
};
