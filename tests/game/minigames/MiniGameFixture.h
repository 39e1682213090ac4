#pragma once

#include "../GameFixture.h"
#include "support/HeadlessStage.h"
#include "support/SoundRecorder.h"
#include "support/TouchDriver.h"

#include <memory>

namespace stage {
class Node;
class Scene;
} // namespace stage

/// GameFixture on the generated content pack, with a 1920 × 1080 headless stage running an empty
/// scene, a touch driver and a sound recorder. `host(game)` puts a mini-game where its popup would:
/// at the centre of the window.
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
    /// The world point of `local` in `node`'s space.
    static stage::Vec2 world(const stage::Node* node, stage::Vec2 local);
    void step(int frames = 1) { stage_->step(frames); }

    std::unique_ptr<support::HeadlessStage> stage_;
    std::unique_ptr<support::SoundRecorder> sounds_;
    support::TouchDriver touch_;
    stage::Scene* scene_ = nullptr;
};
