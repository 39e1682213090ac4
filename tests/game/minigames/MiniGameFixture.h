#pragma once

#include "GameFixture.h"
#include "support/HeadlessStage.h"
#include "support/TouchDriver.h"

#include <memory>

namespace stage {
class Node;
class Scene;
} // namespace stage
namespace UICustom {
class PopupDelegates;
}
class DraggablePart;

/// GameFixture on the generated content pack, with a 1920 × 1080 headless stage running an empty
/// scene and a touch driver. `host(node)` puts a node at the centre of the window;
/// `open(game)` opens a mini-game the way a tool does: in a bare popup that only the game can close,
/// counting the popup's dismissals in `dismissals_`.
class MiniGameFixture : public GameFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// Adds `game` to the scene at the window's centre and returns it.
    template <class T> T* host(T* game) {
        hostNode(game);
        return game;
    }
    void hostNode(stage::Node* game);
    template <class T> T* open(T* game) {
        openNode(game);
        game->popup = popup_;
        return game;
    }
    void openNode(stage::Node* game);
    /// Grabs `tool` (once) and holds it so that its tip sits at `tip`, in the tool's parent's space.
    void holdToolTipAt(DraggablePart* tool, stage::Vec2 tip);
    void releaseTool(DraggablePart* tool);
    /// True while the popup is still in the scene.
    bool popupOpen() const;
    /// The world point of `local` in `node`'s space.
    static stage::Vec2 world(const stage::Node* node, stage::Vec2 local);
    void step(int frames = 1) { stage_->step(frames); }

    std::unique_ptr<support::HeadlessStage> stage_;
    support::TouchDriver touch_;
    stage::Scene* scene_ = nullptr;
    UICustom::PopupDelegates* popup_ = nullptr;
    int dismissals_ = 0;
};
