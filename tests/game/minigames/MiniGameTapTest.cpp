// The mini-games played with tap-to-place: a tap on the tool or bone, then a tap (or a hold) on the place.
#include "MiniGameFixture.h"

#include "game/data/PlayOptions.h"
#include "game/minigames/EnemyMG.h"
#include "game/minigames/MiniGame.h"
#include "game/minigames/MiniGameX.h"
#include "game/props/DraggablePart.h"
#include "game/props/DraggablePartSprite.h"

#include "engine/scene/SkeletonAnimation.h"
#include "engine/scene/Sprite.h"
#include "spine/Bone.h"

#include <cstdlib>

namespace {

class MiniGameTapTest : public MiniGameFixture {
  protected:
    void SetUp() override {
        MiniGameFixture::SetUp();
        PlayOptions::setOneTapPlay(true);
    }
    void tapAt(stage::Vec2 at, int frames = 5) {
        touch_.tap(at);
        step(frames);
    }
    void holdAt(stage::Vec2 at, int frames) {
        touch_.down(at);
        step(frames);
        touch_.up(at);
        step();
    }
    static stage::Vec2 grabOf(const DraggablePart* tool) {
        tool->skeleton->updateWorldTransform();
        return world(tool, {tool->mainBone->worldX, tool->mainBone->worldY});
    }
};

TEST_F(MiniGameTapTest, AToothGermGoesWhileTheFingerHoldsTheLaserOnIt) {
    srand48(7);
    MiniGame* game = open(MiniGame::create());
    game->setType(MiniGame::TEETH_GERMS);
    DraggablePart* laser = game->tool;
    ASSERT_NE(laser, nullptr);
    EnemyMG* first = game->enemies[0];
    EnemyMG* third = game->enemies[2];

    tapAt(grabOf(laser));
    EXPECT_TRUE(laser->isTapHeld());
    holdAt(world(game, first->getPosition() + stage::Vec2(20, -10)), 80);
    EXPECT_FALSE(game->enemies.contains(first));
    EXPECT_EQ(sounds_->timesPlayed("res/Sounds/Tools/Punch 7.mp3"), 1);
    step(5);
    EXPECT_TRUE(laser->isTapHeld()) << "held for the next germ";

    // A tap without holding only brings it there: 41 frames of contact finish a germ.
    tapAt(world(game, third->getPosition()), 60);
    EXPECT_TRUE(game->enemies.contains(third));
    EXPECT_GT(third->health, 50.0f);
    holdAt(world(game, third->getPosition()), 80);
    EXPECT_FALSE(game->enemies.contains(third));
    EXPECT_EQ(game->enemies.size(), 2u);

    // The other two, and the game closes itself as it does after a drag.
    for (int k = 0; k < 2; ++k) holdAt(world(game, game->enemies[0]->getPosition()), 80);
    EXPECT_TRUE(game->enemies.empty());
    step(70);
    EXPECT_EQ(dismissals_, 1);
}

TEST_F(MiniGameTapTest, AnXRayBoneGoesToItsPlaceAndATapOnAnotherPlacePutsItBack) {
    MiniGameX* game = open(MiniGameX::create());
    ASSERT_NE(game, nullptr);
    DraggablePartSprite* third = game->parts[2];
    DraggablePartSprite* fourth = game->parts[3];
    const stage::Vec2 home = fourth->sprite->getPosition();

    // Tapped on someone else's place, the bone goes home and stays in the game.
    tapAt(world(fourth, fourth->sprite->getPosition()));
    EXPECT_TRUE(fourth->isTapHeld());
    tapAt(world(third, third->targetPoint), 40);
    EXPECT_FALSE(fourth->isTapHeld());
    EXPECT_TRUE(fourth->enabled);
    EXPECT_LT(fourth->sprite->getPosition().distance(home), 1);

    tapAt(world(third, third->sprite->getPosition()));
    tapAt(world(third, third->targetPoint + stage::Vec2(60, -40)), 60);
    EXPECT_FALSE(third->enabled);
    EXPECT_EQ(third->sprite->getPosition(), third->targetPoint);
    EXPECT_FALSE(third->isTapHeld());
    EXPECT_EQ(game->parts.size(), 6u);
}

} // namespace
