/*
 * Plays the bone puzzle with real touches: a bone is grabbed at its picture, pulled towards its
 * place, and either snaps there or goes home on release. A bone that snaps is disabled and taken
 * out of the game's parts, and when none are left the popup closes a second later. The tests
 * therefore watch two things together, where the picture is and whether the bone is still in
 * parts. Points are worked out in a bone's own space and turned into world points for the touch
 * driver.
 */
#include "MiniGameFixture.h"

#include "game/minigames/MiniGameX.h"
#include "game/props/DraggablePartSprite.h"

#include "engine/scene/Sprite.h"

#include <vector>

namespace {

class MiniGameXTest : public MiniGameFixture {
  protected:
    void SetUp() override {
        MiniGameFixture::SetUp();
        game_ = open(MiniGameX::create());
        // A failed ASSERT in SetUp keeps the test body from running, so the tests may use game_
        // and index bones_ unchecked.
        ASSERT_NE(game_, nullptr);
        ASSERT_EQ(game_->parts.size(), 7u);
        // A copy in the starting order. The game's own list shrinks as bones snap, so an index
        // into it would soon mean another bone.
        bones_.assign(game_->parts.begin(), game_->parts.end());
    }
    /// World point of bone `k`'s picture (k from 1).
    stage::Vec2 pictureOf(int k) const {
        DraggablePartSprite* bone = bones_[static_cast<std::size_t>(k - 1)];
        return world(bone, bone->sprite->getPosition());
    }
    /// World point `offset` away from bone `k`'s place.
    stage::Vec2 nearPlaceOf(int k, stage::Vec2 offset) const {
        DraggablePartSprite* bone = bones_[static_cast<std::size_t>(k - 1)];
        return world(bone, bone->targetPoint + offset);
    }
    /// Grabs bone k with `finger`, holds the finger at `to` for `frames` frames.
    void holdAt(int k, stage::Vec2 to, int frames, intptr_t finger = 1) {
        // The finger stays down afterwards, so that a test can look at the bone before release;
        // lifting it is up to the caller. Two bones held at once need different finger numbers.
        touch_.down(pictureOf(k), finger);
        touch_.move(to, finger);
        step(frames);
    }
    void place(int k) {
        // 60 frames give the picture time to catch up with the finger and snap; the finger is
        // lifted after that, so the release does not send the bone home.
        holdAt(k, nearPlaceOf(k, {0, 0}), 60);
        touch_.up(nearPlaceOf(k, {0, 0}));
    }
    MiniGameX* game_ = nullptr;
    std::vector<DraggablePartSprite*> bones_;
};

TEST_F(MiniGameXTest, BonesLieOnThePanelAndTheirPlacesAreOnTheBoard) {
    const stage::Vec2 places[] = {{230, 210},  {228, 104}, {18, 150}, {-133, 158.7f},
                                  {-234, 197}, {84, 150},  {-218, 95}};
    for (int k = 1; k <= 7; ++k) {
        DraggablePartSprite* bone = bones_[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(bone->getPosition(), stage::Vec2(200.0f * static_cast<float>(k - 1) - 600, -300)) << k;
        // targetPoint is relative to the bone, so its position is added to get the place. Bone 1
        // lies at (-600, -300) and belongs at (230, 210), which makes its targetPoint (830, 510).
        const stage::Vec2 place = bone->getPosition() + bone->targetPoint;
        EXPECT_NEAR(place.x, places[k - 1].x, 1e-3f) << k;
        EXPECT_NEAR(place.y, places[k - 1].y, 1e-3f) << k;
    }
    EXPECT_EQ(game_->board->getPosition(), stage::Vec2(0, 150));
}

TEST_F(MiniGameXTest, BoneHeldWithinSnapDistanceSnapsBeforeReleaseAndStaysPut) {
    // 34 units off is close enough and 36, in the next test, is not, so the two tests enclose the
    // snap distance.
    holdAt(3, nearPlaceOf(3, {34, 0}), 40);
    DraggablePartSprite* bone = bones_[2];
    EXPECT_EQ(bone->sprite->getPosition(), bone->targetPoint);
    EXPECT_FALSE(bone->enabled);
    EXPECT_FALSE(game_->parts.contains(bone));
    EXPECT_EQ(game_->parts.size(), 6u);

    touch_.up(nearPlaceOf(3, {34, 0}));
    step(40);
    EXPECT_EQ(bone->sprite->getPosition(), bone->targetPoint) << "a placed bone is not sent home";
    holdAt(3, pictureOf(3) + stage::Vec2(50, 50), 20);
    EXPECT_EQ(bone->sprite->getPosition(), bone->targetPoint) << "a placed bone cannot be moved";
}

TEST_F(MiniGameXTest, BoneHeldJustBeyondSnapDistanceGoesHomeAndCanBeTriedAgain) {
    DraggablePartSprite* bone = bones_[0];
    // Short of the place on the way from home, so the picture never passes closer.
    const stage::Vec2 along = (bone->targetPoint - bone->homePosition) * (1.0f / bone->targetPoint.length());
    // Negative, so the finger stops 36 units before the place on the home side. Stopping beyond it
    // would pull the picture across the place and snap it on the way.
    const stage::Vec2 shortOf = along * -36.0f;
    holdAt(1, nearPlaceOf(1, shortOf), 120);
    EXPECT_TRUE(game_->parts.contains(bone));
    EXPECT_NEAR(bone->sprite->getPosition().distance(bone->targetPoint), 36.0f, 0.01f);

    touch_.up(nearPlaceOf(1, shortOf));
    step(31);
    EXPECT_NEAR(bone->sprite->getPosition().distance(bone->homePosition), 0.0f, 1.0f);
    EXPECT_TRUE(bone->enabled);

    place(1);
    EXPECT_FALSE(game_->parts.contains(bone));
}

TEST_F(MiniGameXTest, OnlyOneBoneSnapsPerFrame) {
    touch_.down(pictureOf(2), 1);
    touch_.down(pictureOf(5), 2);
    for (int k : {2, 5}) {
        DraggablePartSprite* bone = bones_[static_cast<std::size_t>(k - 1)];
        ASSERT_TRUE(bone->dragging);
        // Both pictures are put on their places by hand, with dragTarget to match so that the next
        // frame does not pull them back to the fingers. Both then qualify in the same frame, yet
        // parts goes from 7 to 6 and then to 5.
        bone->sprite->setPosition(bone->targetPoint);
        bone->dragTarget = bone->targetPoint;
    }
    step();
    EXPECT_EQ(game_->parts.size(), 6u);
    EXPECT_FALSE(game_->parts.contains(bones_[1])) << "the first in order snaps first";
    step();
    EXPECT_EQ(game_->parts.size(), 5u);
}

TEST_F(MiniGameXTest, LastBoneEndsTheGameAndClosesOneSecondLater) {
    for (int k = 1; k <= 6; ++k) place(k);
    EXPECT_EQ(game_->parts.size(), 1u);
    log_->clear();
    holdAt(7, nearPlaceOf(7, {0, 0}), 1);
    // One frame of 15/60 of the way does not reach; keep holding until it snaps.
    ASSERT_TRUE(stage_->stepUntil([this] { return game_->parts.empty(); }, 120));
    touch_.tap(nearPlaceOf(1, {400, 400}));
    // The tap above runs no frame, so these 59 still count from the frame in which the last bone
    // snapped.
    step(59);
    EXPECT_TRUE(popupOpen()) << "stray touches cannot close it";
    EXPECT_EQ(dismissals_, 0);
    step(1);
    EXPECT_FALSE(popupOpen());
    EXPECT_EQ(dismissals_, 1);
    step(120);
    EXPECT_EQ(dismissals_, 1);
}

} // namespace
