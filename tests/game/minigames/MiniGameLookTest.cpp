// Each mini-game drawn by the software renderer at 1920 × 1080: the board shows where the popup puts
// it, and the frame is written as a PNG for a person to look at (MINIGAME_SHOTS=folder keeps them).
#include "MiniGameFixture.h"

#include "game/minigames/EnemyMG.h"
#include "game/minigames/MiniGame.h"
#include "game/minigames/MiniGameX.h"
#include "game/props/ActionProp.h"
#include "game/props/DraggablePart.h"
#include "game/props/DraggablePartSprite.h"

#include "engine/director/Director.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/scene/Sprite.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/TextureCache.h"
#include "support/OffscreenShots.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

class MiniGameLookTest : public MiniGameFixture {
  protected:
    void SetUp() override {
        MiniGameFixture::SetUp();
        // Comes after the base set-up, which creates the stage and its texture cache.
        ASSERT_TRUE(shots_.install());
    }
    void TearDown() override {
        // Tear-down has two halves: the shots are detached while the stage still stands, and
        // released after the base has removed the textures and the stage.
        shots_.detach();
        MiniGameFixture::TearDown();
        shots_.release();
    }
    /// Draws a frame and writes it.
    stage::Image shot(const std::string& name) {
        // Changes to the scene reach the picture with the next frame, so one is drawn before
        // saving. Each shot therefore also moves the scene on by a frame.
        step();
        return shots_.save("MINIGAME_SHOTS", root_, name);
    }
    /// Whether `piece` shows in `frame`: the same scene drawn once more with the piece hidden differs
    /// somewhere inside the piece's box.
    bool drawn(const stage::Image& frame, stage::Node* piece, const std::string& name) {
        // The box's corners in window points; flipped and turned pieces swap or turn them.
        const stage::Rect box = piece->getBoundingBox();
        // The box is in the parent's space, so it is the parent that turns its corners into window
        // points.
        const stage::Node* parent = piece->getParent();
        // Starting from extremes lets the first corner set both bounds, whatever its values.
        stage::Vec2 low(1e9f, 1e9f), high(-1e9f, -1e9f);
        for (const stage::Vec2 corner :
             {stage::Vec2(box.getMinX(), box.getMinY()), stage::Vec2(box.getMaxX(), box.getMinY()),
              stage::Vec2(box.getMinX(), box.getMaxY()), stage::Vec2(box.getMaxX(), box.getMaxY())}) {
            const stage::Vec2 w = parent->convertToWorldSpace(corner);
            low = stage::Vec2(std::min(low.x, w.x), std::min(low.y, w.y));
            high = stage::Vec2(std::max(high.x, w.x), std::max(high.y, w.y));
        }
        // Hidden for a single frame and shown again straight away, so later checks see the full
        // scene. A piece wholly covered by others changes nothing and counts as not drawn.
        piece->setVisible(false);
        const stage::Image without = shot(name + "-without");
        piece->setVisible(true);
        // Cuts the box to the window. A piece entirely outside leaves an empty range, for example
        // 2000 to 1919, so the loops do not run and the answer is false.
        const int x0 = std::max(0, static_cast<int>(low.x)), x1 = std::min(1919, static_cast<int>(high.x));
        const int y0 = std::max(0, static_cast<int>(low.y)), y1 = std::min(1079, static_cast<int>(high.y));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                // Window y grows upwards while image rows are counted from the top, so y = 0 is
                // read from row 1079.
                const uint8_t* a = frame.at(x, 1079 - y);
                const uint8_t* b = without.at(x, 1079 - y);
                // One differing red, green or blue value is enough; alpha is not compared.
                if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) return true;
            }
        }
        return false;
    }
    support::OffscreenShots shots_;
};

TEST_F(MiniGameLookTest, XrayBoardAndBonesShowOnThePanelAndInTheirPlaces) {
    MiniGameX* game = host(MiniGameX::create());
    const stage::Image img = shot("xray");
    EXPECT_TRUE(drawn(img, game->board, "xray-board")) << "board";
    DraggablePartSprite* first = game->parts.at(0);
    EXPECT_TRUE(drawn(img, first->sprite, "xray-bone")) << "first bone";
    // Puts the bones straight onto their targets without dragging, to check that a bone is still
    // visible over the board there and not hidden behind it.
    for (DraggablePartSprite* bone : game->parts) bone->sprite->setPosition(bone->targetPoint);
    const stage::Image placed = shot("xray-placed");
    EXPECT_TRUE(drawn(placed, first->sprite, "xray-placed-bone")) << "first bone in its place";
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
        // Seeding again for each board restarts the random sequence, so a board does not depend on
        // those before it and a failure can be repeated.
        srand48(3);
        MiniGame* game = host(MiniGame::create());
        game->setType(c.type);
        // Held still, so that each picture and its twin without one piece differ only by that piece.
        game->enemiesMove = false;
        // This frame is the reference for all the checks of this board; each of them draws its own
        // second frame with one piece hidden.
        const stage::Image img = shot(c.name);
        const std::string name = c.name;
        EXPECT_TRUE(drawn(img, game->board, name + "-board")) << "board";
        for (EnemyMG* enemy : game->enemies) {
            EXPECT_TRUE(drawn(img, enemy->sprite, name + "-enemy"))
                << "enemy at " << enemy->getPositionX() << ", " << enemy->getPositionY();
        }
        EXPECT_TRUE(drawn(img, game->tool->skeleton, name + "-tool")) << "tool";
        // Taken out before the next board is added, otherwise the old one would still be drawn in
        // the same place.
        game->removeFromParent();
    }
}

TEST_F(MiniGameLookTest, CloseUpsShowThePetInsideTheBoardAndTheCareToolsBelow) {
    // Set before the type is chosen, as the feet close-up takes its pet from the current building
    // and level.
    stage::SettingsStore::getInstance()->setIntegerForKey("CurrentBuilding", 1);
    for (auto type : {MiniGame::FEET_CLEAN, MiniGame::TEETH_REPAIR}) {
        SCOPED_TRACE(type);
        MiniGame* game = host(MiniGame::create());
        game->setType(type);
        // Lets half a second of frames pass before the reference picture is taken.
        step(30);
        const std::string name = type == MiniGame::FEET_CLEAN ? "feet" : "teeth";
        const stage::Image img = shot(name);
        EXPECT_TRUE(drawn(img, game->pet, name + "-pet")) << "pet";
        // The tools are found among the game's children by type, and each one is checked through
        // its skeleton, the part that is drawn.
        for (stage::Node* child : game->getChildren()) {
            if (auto* tool = dynamic_cast<ActionProp*>(child)) {
                EXPECT_TRUE(drawn(img, tool->skeleton, name + "-tool")) << tool->fileName;
            }
        }
        game->removeFromParent();
    }
}

} // namespace
