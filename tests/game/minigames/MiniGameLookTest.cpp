// Each mini-game drawn by the software renderer at 1920 × 1080: the board shows where the popup puts
// it, and the frame is written as a PNG for a person to look at (MINIGAME_SHOTS=folder keeps them).
#include "MiniGameFixture.h"

#include "game/props/DraggablePartSprite.h"
#include "game/minigames/MiniGameX.h"
#include "game/minigames/EnemyMG.h"
#include "game/minigames/MiniGame.h"
#include "game/props/DraggablePart.h"

#include "support/OffscreenShots.h"
#include "engine/director/Director.h"
#include "engine/services/SettingsStore.h"
#include "engine/scene/Sprite.h"
#include "engine/services/TextureCache.h"

#include <cstdlib>
#include <filesystem>

namespace {

class MiniGameLookTest : public MiniGameFixture {
protected:
    void SetUp() override {
        MiniGameFixture::SetUp();
        ASSERT_TRUE(shots_.install());
    }
    void TearDown() override {
        shots_.detach();
        MiniGameFixture::TearDown();
        shots_.release();
    }
    /// Draws a frame and writes it; the picture's pixel at world point `p`.
    stage::Image shot(const std::string& name) {
        step();
        return shots_.save("MINIGAME_SHOTS", root_, name);
    }
    static bool isLit(const stage::Image& img, stage::Vec2 world) {
        const uint8_t* p = img.at(static_cast<int>(world.x), 1079 - static_cast<int>(world.y));
        return p[3] > 0 && (p[0] > 20 || p[1] > 20 || p[2] > 20);
    }
    support::OffscreenShots shots_;
};

TEST_F(MiniGameLookTest, XrayBoardAndBonesShowOnThePanelAndInTheirPlaces) {
    MiniGameX* game = host(MiniGameX::create());
    const stage::Image img = shot("xray");
    EXPECT_TRUE(isLit(img, {960, 540 + 150})) << "board";
    EXPECT_TRUE(isLit(img, {960 - 600, 240})) << "first bone";
    for (DraggablePartSprite* bone : game->parts) bone->sprite->setPosition(bone->targetPoint);
    const stage::Image placed = shot("xray-placed");
    EXPECT_TRUE(isLit(placed, {960 + 230, 540 + 210})) << "first bone in its place";
}

TEST_F(MiniGameLookTest, EachBoardShowsItsPictureEnemiesAndTool) {
    struct Case {
        MiniGame::GAME_TYPE type;
        const char* name;
    };
    const Case cases[] = {{MiniGame::GERMS_BOARD_A, "germs-a"},
                          {MiniGame::GERMS_BOARD_B, "germs-b"},
                          {MiniGame::TEETH_GERMS, "teeth-germs"},
                          {MiniGame::EAR_WAX, "ear-wax"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        srand48(3);
        MiniGame* game = host(MiniGame::create());
        game->setType(c.type);
        const stage::Image img = shot(c.name);
        EXPECT_TRUE(isLit(img, {960 + 100, 540 + 100})) << "board";
        for (EnemyMG* enemy : game->enemies) EXPECT_TRUE(isLit(img, world(game, enemy->getPosition())));
        EXPECT_TRUE(isLit(img, world(game->tool, {0, 0}))) << "tool";
        game->removeFromParent();
    }
}

TEST_F(MiniGameLookTest, CloseUpsShowThePetInsideTheBoardAndTheCareToolsBelow) {
    stage::SettingsStore::getInstance()->setIntegerForKey("CurrentBuilding", 1);
    for (auto type : {MiniGame::FEET_CLEAN, MiniGame::TEETH_REPAIR}) {
        SCOPED_TRACE(type);
        MiniGame* game = host(MiniGame::create());
        game->setType(type);
        step(30);
        const stage::Image img = shot(type == MiniGame::FEET_CLEAN ? "feet" : "teeth");
        EXPECT_TRUE(isLit(img, world(game, {0, 0}))) << "pet";
        for (stage::Node* child : game->getChildren()) {
            if (child->getLocalZOrder() == 5) {
                EXPECT_TRUE(isLit(img, world(child, {0, 0}))) << "care tool";
            }
        }
        game->removeFromParent();
    }
}

} // namespace
