#pragma once

#include "GameFixture.h"

#include "support/HeadlessStage.h"

#include "engine/services/SpriteFrameCache.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace stage {
class Node;
class Scene;
} // namespace stage

/// GameFixture plus a headless stage (1920 × 1080) running an empty scene, and a stand-in skeleton
/// backend: skeletons are plain nodes, every load and track change is recorded, and atlases are the
/// region lists put in `atlases_`.
class SceneFixture : public GameFixture {
  protected:
    struct TrackCall {
        stage::Node* skeleton;
        int track;
        std::string animation;
        bool loop;
    };

    void SetUp() override;
    void TearDown() override;

    /// Gives the director a fresh view of this frame size.
    void setFrame(stage::Size frame);
    void step(int frames) { stage_->step(frames); }

    std::unique_ptr<support::HeadlessStage> stage_;
    stage::Scene* scene_ = nullptr;
    std::vector<std::string> loadedSkeletons_;
    std::vector<TrackCall> trackCalls_;
    std::map<std::string, std::vector<stage::AtlasRegionDesc>> atlases_;
};
