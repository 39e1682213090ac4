#pragma once
#include "../GameFixture.h"
#include "support/HeadlessStage.h"
#include "support/TouchDriver.h"

#include "engine/scene/Scene.h"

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
    /// The first layer of type T in the running scene, or null.
    template <class T> static T* runningLayer() {
        stage::Scene* scene = runningScene();
        if (!scene) return nullptr;
        for (stage::Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<T*>(child)) return layer;
        return nullptr;
    }
    static GameScene* runningGameScene();
    static stage::Scene* runningScene();
    void step(int frames = 1) { stage_->step(frames); }
    void stepSeconds(double s) { stage_->stepSeconds(s); }
    static void sendEvent(const char* name);

    std::unique_ptr<support::HeadlessStage> stage_;
    support::TouchDriver touch_;
};
