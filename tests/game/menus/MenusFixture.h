#pragma once

#include "SceneFixture.h"

#include "support/TouchDriver.h"

#include <ctime>
#include <string>
#include <vector>

namespace stage {
class Node;
class Scene;
} // namespace stage

/// SceneFixture over the generated content pack with the engine's skeletons, a host that records its
/// calls, a fixed local clock for the title screen and a stand-in play scene for the level map.
class MenusFixture : public SceneFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// Replaces the running scene with `scene` (no fade) and runs one frame.
    void show(stage::Scene* scene);
    /// The layer of type T of the scene being shown (the incoming one during a fade), else null.
    template <class T> T* shown() const { return dynamic_cast<T*>(shownLayer()); }
    stage::Node* shownLayer() const;
    /// The world point at the middle of `node`'s content.
    static stage::Vec2 centreOf(const stage::Node* node);

    static std::tm localTime(int yearsSince1900, int dayOfYear);

    support::TouchDriver touch_;
    bool showHosp_ = true;
    int reviewRequests_ = 0;
    int firstMailAtReview_ = -1;
    std::vector<std::string> events_;
    int playScenesMade_ = 0;
    std::tm now_{};
};
