#pragma once

#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

namespace stage {
class Sprite;
}
namespace UICustom {
class PopupDelegates;
}
class DraggablePartSprite;

/// The x-ray puzzle: seven bone pictures lie on a panel under the board; a bone dragged within 35
/// units of its place snaps there and is switched off. One second after the seventh, the game makes
/// its popup dismissible and dismisses it. At most one bone snaps per frame.
class MiniGameX : public stage::Node {
  public:
    static MiniGameX* create();
    ~MiniGameX() override;
    /// Fits the node to the screen, lays out board, panel and bones and starts the per-frame update.
    bool init() override;
    /// Snaps the first held bone that is close enough to its place (`dt` is not used).
    void update(float dt) override;
    void checkEndMiniGame();
    /// The burst of the board games; nothing in this game calls it.
    void PlayAnimationAt(const stage::Vec2& position);

    /// Set by whoever opens the game, right after `create`.
    UICustom::PopupDelegates* popup = nullptr;
    /// Bones not yet placed, in creation order.
    stage::Vector<DraggablePartSprite*> parts;
    stage::Sprite* board = nullptr;

    static constexpr int BONE_COUNT = 7;
    static constexpr float SNAP_DISTANCE = 35.0f;
    /// Tap-to-place: how near a bone's place (board units) a tap must land to send the bone there.
    static constexpr float TAP_PLACE_RADIUS = 150.0f;

  protected:
    MiniGameX() = default;
    template <class T, class... A> friend T* stage::createWithInit(A&&...);
};
