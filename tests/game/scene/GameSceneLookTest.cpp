// Each play-scene kind drawn by the software renderer at 1920 × 1080, written as a PNG for a person
// to look at (PLAY_SHOTS=folder keeps them): the pet stands in the middle, the pause button top left,
// the tools beside the panel on the right.
#include "PlayFixture.h"

#include "engine/director/Director.h"
#include "engine/services/TextureCache.h"
#include "game/props/ActionProp.h"
#include "game/scene/GameScene.h"
#include "game/scene/Panel.h"
#include "support/OffscreenShots.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
class GameSceneLookTest : public PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        ASSERT_TRUE(shots_.install());
    }
    void TearDown() override {
        shots_.detach();
        PlayFixture::TearDown();
        shots_.release();
    }
    stage::Image shot(const std::string& name) {
        step();
        return shots_.save("PLAY_SHOTS", root_, name);
    }
    /// The picture's colour at world point `p` (y up) differs from the colour at `q`.
    static bool differs(const stage::Image& img, stage::Vec2 p, stage::Vec2 q) {
        const uint8_t* a = img.at(static_cast<int>(p.x), 1079 - static_cast<int>(p.y));
        const uint8_t* b = img.at(static_cast<int>(q.x), 1079 - static_cast<int>(q.y));
        return a[0] != b[0] || a[1] != b[1] || a[2] != b[2];
    }
    support::OffscreenShots shots_;
};
} // namespace

TEST_F(GameSceneLookTest, EveryKindShowsItsPetPauseButtonAndFirstTool) {
    const char* const names[] = {"hospital", "kitchen", "playground", "toilet"};
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(names[kind]);
        GameScene* scene = start(kind, 1);
        ASSERT_NE(scene, nullptr);
        stepSeconds(1.5);
        const stage::Image img = shot(names[kind]);
        // The pet's body covers the middle of the screen above its feet; the background shows at its side.
        EXPECT_TRUE(differs(img, {960, 420}, {560, 420})) << "pet";
        EXPECT_TRUE(differs(img, {125, 955}, {300, 955})) << "pause button";
        ASSERT_FALSE(scene->panel->items.empty());
        const stage::Vec2 tool = scene->panel->items[0]->getPosition();
        EXPECT_GT(tool.x, 1400);
        EXPECT_LT(tool.x, 1920);
    }
}
