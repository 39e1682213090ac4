/*
 * Sends touches to a part whose picture is dragged while its node stays in place, and checks
 * grabbing, following and sounds. A touch near the picture sets dragging and calls onPick; each
 * frame then moves the picture towards dragTarget, and a release calls onDrop and sets the target
 * back to homePosition. Touch positions are given in the part's own space and turned into stage
 * points by at.
 */
#include "MiniGameFixture.h"

#include "game/props/DraggablePartSprite.h"

#include "engine/scene/Sprite.h"

namespace {

class DraggablePartSpriteTest : public MiniGameFixture {
  protected:
    void SetUp() override {
        MiniGameFixture::SetUp();
        part_ = host(DraggablePartSprite::createFromFileName("res/MiniGames/bone1.png"));
        ASSERT_NE(part_, nullptr);
    }
    stage::Vec2 at(stage::Vec2 local) const { return world(part_, local); }
    DraggablePartSprite* part_ = nullptr;
};

TEST_F(DraggablePartSpriteTest, GrabsOnlyWithinHundredUnitsOfThePictureWhileVisible) {
    struct Case {
        stage::Vec2 offset;
        bool visible;
        bool grabs;
    };
    // The limit of 100 is strict and measured in a straight line: (60, 80) has length 100 and
    // misses.
    const Case cases[] = {
        {{99.9f, 0}, true, true}, {{100, 0}, true, false}, {{0, -99.9f}, true, true},
        {{60, 80}, true, false},  {{0, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y << " visible " << c.visible);
        part_->setVisible(c.visible);
        int picks = 0;
        part_->onPick = [&picks] { ++picks; };
        touch_.down(at(c.offset));
        EXPECT_EQ(part_->dragging, c.grabs);
        EXPECT_EQ(picks, c.grabs ? 1 : 0);
        touch_.cancel(at(c.offset));
        part_->dragging = false;
    }
}

TEST_F(DraggablePartSpriteTest, GrabFollowsTheMovedPictureNotItsHome) {
    // The touch at 250 is 50 from the moved picture but 250 from home. No frame runs before the
    // second touch, so the picture is still at 300 and a touch at home misses.
    part_->sprite->setPosition(300, 0);
    touch_.down(at({250, 0}));
    EXPECT_TRUE(part_->dragging);
    touch_.up(at({250, 0}));
    touch_.down(at({0, 0}));
    EXPECT_FALSE(part_->dragging);
}

TEST_F(DraggablePartSpriteTest, PictureClosesAQuarterOfTheGapPerFrameAndGoesHomeOnRelease) {
    touch_.down(at({0, 0}));
    touch_.move(at({400, 0}));
    step();
    // A quarter of 400 is 100; the next frame adds a quarter of the remaining 300, giving 175.
    EXPECT_NEAR(part_->sprite->getPositionX(), 100.0f, 1e-3f);
    step();
    EXPECT_NEAR(part_->sprite->getPositionX(), 175.0f, 1e-3f);
    EXPECT_EQ(part_->getPosition(), stage::Vec2(960, 540)) << "the node itself never moves";

    int drops = 0;
    part_->onDrop = [&drops] { ++drops; };
    touch_.up(at({400, 0}));
    EXPECT_EQ(drops, 1);
    EXPECT_FALSE(part_->dragging);
    // Thirty frames at a quarter of the gap each leave 175 * 0.75^30, about 0.03.
    step(30);
    EXPECT_NEAR(part_->sprite->getPositionX(), 0.0f, 0.1f);
    EXPECT_EQ(part_->dragTarget, part_->homePosition);
}

TEST_F(DraggablePartSpriteTest, DisabledPartClaimsTouchesButNeverMoves) {
    part_->enabled = false;
    touch_.down(at({0, 0}));
    touch_.move(at({200, 0}));
    // An enabled part would have covered about 150 of the 200 units in five frames.
    step(5);
    EXPECT_FALSE(part_->dragging);
    EXPECT_EQ(part_->sprite->getPosition(), stage::Vec2(0, 0));
}

TEST_F(DraggablePartSpriteTest, EveryGrabPlaysThePickButThePartKeepsOneLoopAndDropsOncePerRelease) {
    part_->setSounds("res/Sounds/Tools/Metal Tools 05.mp3", "res/Sounds/Tools/Metal Tools 02.mp3",
                     "res/Sounds/Tools/waterFlowLooped.mp3");
    // A second finger grabs the part while the first still holds it.
    touch_.down(at({0, 0}), 1);
    step();
    touch_.down(at({10, 0}), 2);
    step();
    EXPECT_EQ(sounds_->timesPlayed("Metal Tools 05.mp3"), 2);
    EXPECT_EQ(sounds_->timesPlayed("waterFlowLooped.mp3"), 1);
    touch_.up(at({10, 0}), 2);
    // The second finger's release ends the hold, so the loop stops although the first finger is
    // still down.
    EXPECT_FALSE(sounds_->isActive("waterFlowLooped.mp3"));
    EXPECT_EQ(sounds_->timesPlayed("Metal Tools 02.mp3"), 1);
    touch_.up(at({0, 0}), 1);
    step(40);

    // A part taken away while held takes its loop with it.
    touch_.down(at({0, 0}));
    step();
    EXPECT_TRUE(sounds_->isActive("waterFlowLooped.mp3"));
    EXPECT_EQ(sounds_->timesPlayed("waterFlowLooped.mp3"), 2);
    part_->removeFromParent();
    part_ = nullptr;
    step();
    EXPECT_FALSE(sounds_->isActive("waterFlowLooped.mp3"));
}

TEST_F(DraggablePartSpriteTest, TargetPointStartsFarFromAnyPicture) {
    EXPECT_GT(part_->targetPoint.distance(part_->sprite->getPosition()), 1e5f);
}

} // namespace
