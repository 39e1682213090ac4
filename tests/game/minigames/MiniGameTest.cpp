/*
 * Plays one mini-game at a time, frame by frame, and checks how its enemies are laid out, wander,
 * lose health under the tool and leave the board. A test gets its board from start, which seeds
 * the random numbers, opens the game in the fixture's popup and picks the type; it then puts the
 * tool's tip on a spot and steps frames. Damage is dealt per frame of contact, so the frame counts
 * in the tests are exact limits and not waiting times. Once the board is empty or cannot be
 * played, the popup has to close 60 frames later.
 */
#include "MiniGameFixture.h"

#include "game/minigames/EnemyMG.h"
#include "game/minigames/MiniGame.h"
#include "game/props/DraggablePart.h"
#include "support/GoldenFile.h"
#include "support/TreeDump.h"

#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "spine/Bone.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class MiniGameTest : public MiniGameFixture {
  protected:
    // The seed goes in before create and setType, so a board drawn at random comes out the same
    // for the same seed. The type is set after the game is opened, and the popup is handed over
    // last so that the game can close it. A null game is checked with EXPECT because ASSERT cannot
    // be used in a function that returns a value.
    MiniGame* start(MiniGame::GAME_TYPE type, long seed = 7) {
        srand48(seed);
        MiniGame* game = MiniGame::create();
        EXPECT_NE(game, nullptr);
        open(game);
        game->setType(type);
        game->popup = popup_;
        return game;
    }
    void holdTipAt(MiniGame* game, stage::Vec2 tip) { holdToolTipAt(game->tool, tip); }
    void release(MiniGame* game) { releaseTool(game->tool); }
    // Looks at direct children of the game, so an effect attached deeper, for instance to an
    // enemy, would not be counted.
    static int sparkles(MiniGame* game) {
        int n = 0;
        for (stage::Node* child : game->getChildren())
            if (dynamic_cast<stage::ParticleSystem*>(child)) ++n;
        return n;
    }
};

TEST_F(MiniGameTest, WanderingGermBoardsPlaceFourGermsInRowsFromTheSeed) {
    for (auto type : {MiniGame::GERMS_BOARD_A, MiniGame::GERMS_BOARD_B}) {
        SCOPED_TRACE(type);
        MiniGame* a = start(type, 11);
        const float W = a->board->getContentSize().width, H = a->board->getContentSize().height;
        ASSERT_EQ(a->enemies.size(), 4u);
        for (int k = 1; k <= 4; ++k) {
            EnemyMG* germ = a->enemies[static_cast<std::size_t>(k - 1)];
            // Rows are spread evenly about the centre of the board: with H = 500 the four germs
            // sit at -150, -50, 50 and 150. Just the x position is left to chance.
            EXPECT_FLOAT_EQ(germ->getPositionY(), H * static_cast<float>(k) / 5 - H / 2);
            EXPECT_GE(germ->getPositionX(), -W / 2);
            EXPECT_LT(germ->getPositionX(), W / 2);
            EXPECT_TRUE(germ->getTag() == 3 || germ->getTag() == 4);
            // With no health to wear down, a single hit removes a wandering germ; the laser and
            // clear-board tests rely on that.
            EXPECT_EQ(germ->health, 0.0f);
            // On board A the order falls as the row rises (3, 2, 1, 0), so a germ with a smaller y
            // is drawn over the one in the next row. Board B leaves them all at 0.
            EXPECT_EQ(germ->getLocalZOrder(), type == MiniGame::GERMS_BOARD_A ? 4 - k : 0);
        }
        MiniGame* b = start(type, 11);
        MiniGame* c = start(type, 12);
        bool differs = false;
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(a->enemies[i]->getPosition(), b->enemies[i]->getPosition());
            EXPECT_EQ(a->enemies[i]->getScaleX(), b->enemies[i]->getScaleX());
            EXPECT_EQ(a->enemies[i]->getTag(), b->enemies[i]->getTag());
            // One germ at another place is enough; asking that each of the four differ would fail
            // on a chance match.
            differs = differs || a->enemies[i]->getPosition() != c->enemies[i]->getPosition();
        }
        EXPECT_TRUE(differs) << "another seed, another board";
    }
}

TEST_F(MiniGameTest, GermsWanderSidewaysAndTurnAtTheEdgesAfterOneMoreStep) {
    MiniGame* game = start(MiniGame::GERMS_BOARD_A);
    EnemyMG* germ = game->enemies[0];
    const float W = game->board->getContentSize().width;
    const float w = germ->sprite->getContentSize().width;
    germ->setTag(3);
    germ->setScaleX(-1);
    // One unit past the turning point, which lies half a germ's width plus 12 units in from the
    // left edge. The next frame therefore has to turn it.
    germ->setPositionX(w / 2 - W / 2 + 12 - 1);
    const float before = germ->getPositionX();
    step();
    EXPECT_EQ(germ->getScaleX(), 1.0f) << "turned to face right";
    // The frame that turns the germ still uses the old direction. From x = 100 it goes to 97 and
    // then back to 100, at 3 units a frame.
    EXPECT_NEAR(germ->getPositionX(), before - 3, 1e-3f) << "but still moved left this frame";
    step();
    EXPECT_NEAR(germ->getPositionX(), before, 1e-3f);
}

TEST_F(MiniGameTest, SeededBoardsWanderAndPulseAsRecorded) {
    std::string dump;
    for (auto type : {MiniGame::GERMS_BOARD_A, MiniGame::GERMS_BOARD_B, MiniGame::TEETH_GERMS}) {
        MiniGame* game = start(type, 5);
        for (int frame = 0; frame <= 240; frame += 60) {
            dump += "type " + std::to_string(type) + " frame " + std::to_string(frame) + "\n";
            // Dumped before stepping, so frame 0 records the untouched layout and the 60 frames
            // after the last dump leave no trace in the golden text.
            for (EnemyMG* enemy : game->enemies) dump += support::dumpTree(enemy);
            step(60);
        }
        game->removeFromParent();
    }
    support::expectMatchesGolden(dump, std::string(LUMARO_SOURCE_DIR) + "/tests/game/minigames/golden/germ_boards.txt");
}

TEST_F(MiniGameTest, LaserZapsAWanderingGermTheFirstFrameItsTipIsWithinThirtyUnits) {
    MiniGame* game = start(MiniGame::GERMS_BOARD_B);
    // The germ has to stand still, or its own movement would change a distance that is tested to a
    // tenth of a unit.
    game->enemiesMove = false;
    EnemyMG* germ = game->enemies[2];
    holdTipAt(game, germ->getPosition() + stage::Vec2(30, 0));
    step(3);
    EXPECT_TRUE(game->enemies.contains(germ)) << "30 units away is not over it";
    // The reach is strict: three frames at exactly 30 units do nothing, and one frame at 29.9 is
    // enough.
    holdTipAt(game, germ->getPosition() + stage::Vec2(29.9f, 0));
    step();
    EXPECT_FALSE(game->enemies.contains(germ));
    EXPECT_EQ(game->enemies.size(), 3u);
    EXPECT_EQ(sparkles(game), 1);
    EXPECT_EQ(sounds_->timesPlayed("res/Sounds/Magic Chimes 05.mp3"), 1);
    EXPECT_EQ(sounds_->timesPlayed("res/Sounds/Tools/Punch 7.mp3"), 1);
}

TEST_F(MiniGameTest, ToothLaserTintsAGermOnlyWhileHeldOverItAndFinishesItOnTheFortyFirstFrame) {
    MiniGame* game = start(MiniGame::TEETH_GERMS);
    EnemyMG* germ = game->enemies[0];
    EXPECT_EQ(germ->getPosition(), stage::Vec2(200, 150));
    holdTipAt(game, germ->getPosition());
    step(20);
    // Each frame of contact takes 2.5 from a health of 100, so 20 frames leave 50. Green and blue
    // follow the health: 255 × 0.5 = 127.5, cut to 127.
    EXPECT_EQ(germ->sprite->getColor(), (stage::Color3B{255, 127, 127}));
    holdTipAt(game, germ->getPosition() + stage::Vec2(0, 40));
    step(10);
    EXPECT_FLOAT_EQ(germ->health, 50.0f) << "no hits away from the germ";
    holdTipAt(game, germ->getPosition());
    release(game);
    step(31);
    EXPECT_FLOAT_EQ(germ->health, 50.0f) << "no hits once released (the tool also glides home)";
    holdTipAt(game, germ->getPosition());
    // Brings the total to 40 hits, which use up the 100 exactly, yet the germ is still there. It
    // takes one more frame of contact to remove it.
    step(20);
    EXPECT_TRUE(game->enemies.contains(germ));
    step();
    EXPECT_FALSE(game->enemies.contains(germ));
}

TEST_F(MiniGameTest, OnlyTheFirstEnemyInsideTheCircleIsHitEachFrame) {
    MiniGame* game = start(MiniGame::TEETH_GERMS);
    EnemyMG* first = game->enemies[0];
    EnemyMG* second = game->enemies[1];
    second->setPosition(first->getPosition() + stage::Vec2(10, 0));
    // The tip is 5 units from both germs, so both are within reach and their order in the list
    // decides. Five frames cost the first 12.5 and the second nothing.
    holdTipAt(game, first->getPosition() + stage::Vec2(5, 0));
    step(5);
    EXPECT_FLOAT_EQ(first->health, 100 - 5 * 2.5f);
    EXPECT_FLOAT_EQ(second->health, 100.0f);
}

TEST_F(MiniGameTest, CottonBudFadesWaxAndFinishesItOnTheThirtyThirdFrame) {
    MiniGame* game = start(MiniGame::EAR_WAX);
    ASSERT_EQ(game->enemies.size(), 4u);
    EnemyMG* wax = game->enemies[3];
    EXPECT_EQ(wax->getPosition(), stage::Vec2(-167, 148));
    EXPECT_FLOAT_EQ(wax->getRotation(), -73.0f);
    holdTipAt(game, wax->getPosition());
    step(32);
    // 51 is a fifth of 255, as 32 hits of 2.5 would leave 20 of 100. Wax goes on the next hit
    // while still faintly visible, unlike a tooth germ, which lasts until its health is used up.
    EXPECT_EQ(wax->sprite->getOpacity(), 51);
    step();
    EXPECT_FALSE(game->enemies.contains(wax));
}

TEST_F(MiniGameTest, ClearBoardStopsTheLaserAndClosesThePopupOneSecondLaterOnce) {
    MiniGame* game = start(MiniGame::GERMS_BOARD_A);
    game->enemiesMove = false;
    holdTipAt(game, {0, 0});
    EXPECT_TRUE(sounds_->isActive("Weapon 16 Loop (Laser).mp3"));
    for (int i = 0; i < 4; ++i) {
        // The list closes up after each removal, so index 0 is a different germ in each round.
        holdTipAt(game, game->enemies[0]->getPosition());
        step();
    }
    ASSERT_TRUE(game->enemies.empty());
    EXPECT_FALSE(sounds_->isActive("Weapon 16 Loop (Laser).mp3"));
    // The second is counted from the frame that removed the last germ: still open after 59 frames,
    // closed on the 60th.
    step(59);
    EXPECT_TRUE(popupOpen());
    step();
    EXPECT_FALSE(popupOpen());
    EXPECT_EQ(dismissals_, 1);
    // Two more seconds show that an empty board does not dismiss its popup again.
    step(120);
    EXPECT_EQ(dismissals_, 1);
}

TEST_F(MiniGameTest, UnplayableGamesAreReportedAndCloseRatherThanTrappingThePlayer) {
    // The cast gives a value outside the known types, so no tool is made and setType has to report
    // it instead of leaving an empty game open.
    MiniGame* game = start(static_cast<MiniGame::GAME_TYPE>(9));
    EXPECT_TRUE(log_->hasError("type 9 cannot be played: unknown mini-game type"));
    EXPECT_EQ(game->tool, nullptr);
    step(61);
    EXPECT_EQ(dismissals_, 1);

    // A content folder without the laser gun.
    stage::FileUtils::getInstance()->setResourceRoot(contentDir_);
    start(MiniGame::GERMS_BOARD_A);
    EXPECT_TRUE(log_->hasError("type 0 cannot be played: its tool could not be made"));
    step(61);
    // The count runs on from the first half of the test, so 2 means one dismissal for each failed
    // game.
    EXPECT_EQ(dismissals_, 2);
}

} // namespace
