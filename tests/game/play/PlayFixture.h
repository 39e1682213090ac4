#pragma once
#include "../GameFixture.h"
#include "support/HeadlessStage.h"
#include "support/TouchDriver.h"

#include <memory>

class GameScene;
namespace stage {
class Scene;
}

/// GameFixture on the generated content pack with a 1920 × 1080 headless stage. `start(kind, lvl)`
/// opens a play scene the way level select does: building 1, `lvl`, first kind `kind`.
class PlayFixture : public GameFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Runs a new play scene of `kind` for level `lvl` and steps one frame; the scene's layer.
    GameScene* start(int kind, int lvl, int completedBefore = 0);
    /// The play layer of the running scene, or null when another kind of scene runs.
    static GameScene* runningGameScene();
    /// Steps until the running scene is no longer `scene` (a replacement landed), at most `seconds`.
    bool stepUntilReplaced(const stage::Scene* scene, double seconds);
    void step(int frames = 1) { stage_->step(frames); }
    void stepSeconds(double s) { stage_->stepSeconds(s); }
    static void sendEvent(const char* name);

    std::unique_ptr<support::HeadlessStage> stage_;
    support::TouchDriver touch_;
};
