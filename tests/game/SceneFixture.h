#pragma once

#include "GameFixture.h"

#include "engine/base/Geometry.h"

#include <string>
#include <vector>

namespace stage {
class Node;
class Scene;
} // namespace stage

/// GameFixture plus a reset director with a view of 1920 × 1080 pixels, a running empty scene, and a
/// stand-in skeleton backend: skeletons are plain nodes, and every track change is recorded.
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

    /// Makes the director's view a fresh one of this frame size.
    void setFrame(stage::Size frame);
    /// Runs `frames` frames of 1/60 s.
    void step(int frames);

    stage::Scene* scene_ = nullptr;
    std::vector<std::string> loadedSkeletons_;
    std::vector<TrackCall> trackCalls_;
};
