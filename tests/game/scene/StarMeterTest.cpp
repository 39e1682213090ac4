/*
 * Awards stars to a meter through the event dispatcher and checks the points, the bar, the icon's
 * wiggle and the end event that follow. An award sends a sprite to the icon; when it lands after
 * 15 frames, 15 points are added and a one-second tween moves the bar towards the new total. The
 * checks hang on frame counts at 60 frames a second, so changing a duration in the meter shifts
 * them.
 */
#include "UiFixture.h"

#include "game/scene/StarMeter.h"

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Slider.h"
#include "support/EventRecorder.h"
#include "support/GoldenFile.h"
#include "support/TreeDump.h"

#include <cmath>

using namespace stage;

class StarMeterTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        writePicture("res/Star/star.png", 60, 60);
        writeSound("res/Sounds/Magic Chimes 10.mp3", 0.3);
        writeSound("res/Sounds/Magic Chimes 05.mp3", 0.3);
        meter = StarMeter::create();
        ASSERT_NE(meter, nullptr);
        scene_->addChild(meter, 5);
        meter->setPosition(500, 1080 - 125);
        ends = std::make_unique<support::EventRecorder>(std::initializer_list<std::string>{"EVENT_END"});
    }
    void award() { Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(StarMeter::EVENT_AWARD_STAR); }
    /// Awards `n` stars, each allowed to settle.
    void awardSettled(int n) {
        for (int i = 0; i < n; ++i) {
            award();
            // 1.5 s outlasts the 0.25 s flight plus the 1 s tween, so stars awarded this way do
            // not overlap.
            stage_->stepSeconds(1.5);
        }
    }
    // Finds stars by exclusion: a Sprite directly under the meter that is not the icon counts, so
    // a new decorative sprite there would be taken for a star. The pointers are borrowed and go
    // stale once a star is removed.
    std::vector<Sprite*> flyingStars() const {
        std::vector<Sprite*> stars;
        for (Node* n : meter->getChildren())
            if (n != meter->starIcon && dynamic_cast<Sprite*>(n)) stars.push_back(static_cast<Sprite*>(n));
        return stars;
    }

    StarMeter* meter = nullptr;
    std::unique_ptr<support::EventRecorder> ends;
};

TEST_F(StarMeterTest, FiveStarsFillSeventyFiveWithoutEnding) {
    EXPECT_EQ(meter->bar->getPercent(), 0);
    EXPECT_FALSE(meter->bar->isTouchEnabled());
    EXPECT_EQ(meter->starIcon->getPosition(), Vec2(180, 0));
    awardSettled(5);
    EXPECT_FLOAT_EQ(meter->points, 75);
    EXPECT_EQ(meter->bar->getPercent(), 75);
    EXPECT_FALSE(meter->ended);
    EXPECT_EQ(ends->count("EVENT_END"), 0);
    EXPECT_TRUE(flyingStars().empty());
    EXPECT_EQ(timesPlayed("Magic Chimes 10.mp3"), 5);
    EXPECT_EQ(timesPlayed("Magic Chimes 05.mp3"), 5);
}

TEST_F(StarMeterTest, SixthStarEndsOnceAtEightyNineAndLaterStarsStillCount) {
    awardSettled(5);
    award();
    int frames = 0;
    // The cap of 120 frames turns a missing event into a failed assertion below, not an endless
    // loop.
    while (ends->count("EVENT_END") == 0 && frames < 120) {
        step(1);
        ++frames;
    }
    ASSERT_EQ(ends->count("EVENT_END"), 1);
    // The flight takes 15 frames; the 1 s tween crosses 89 only near its end.
    EXPECT_GT(frames, 15 + 40);
    EXPECT_LT(frames, 15 + 61);
    EXPECT_FLOAT_EQ(meter->points, 90);
    EXPECT_TRUE(meter->ended);
    stage_->stepSeconds(1.5);
    // The bar rests at 89 while the points stand at 90; the next star still carries it to 105,
    // past 100, without a second end event.
    EXPECT_EQ(meter->bar->getPercent(), 89);

    award();
    stage_->stepSeconds(1.5);
    EXPECT_FLOAT_EQ(meter->points, 105);
    EXPECT_EQ(meter->bar->getPercent(), 105);
    EXPECT_EQ(ends->count("EVENT_END"), 1);
    EXPECT_EQ(timesPlayed("Magic Chimes 10.mp3"), 7);
}

TEST_F(StarMeterTest, TwoQuickStarsBothDriveTheBarToTheSecondTotal) {
    award();
    stage_->stepSeconds(0.5);
    award();
    stage_->stepSeconds(0.5);
    // At 1 s both tweens are running: the first from 0.25 s to 1.25 s, the second from 0.75 s to
    // 1.75 s.
    EXPECT_EQ(meter->getNumberOfRunningActions(), 2u);
    stage_->stepSeconds(1.5);
    EXPECT_FLOAT_EQ(meter->points, 30);
    EXPECT_EQ(meter->bar->getPercent(), 30);
}

TEST_F(StarMeterTest, StarFliesFromTheMiddleIntoTheIconAndIsRemoved) {
    award();
    std::vector<Sprite*> stars = flyingStars();
    ASSERT_EQ(stars.size(), 1u);
    // The middle of the 1920 × 1080 design area, seen from the meter.
    EXPECT_EQ(stars[0]->getPosition(), Vec2(960 - 500, 540 - 955));
    step(15);
    EXPECT_EQ(stars[0]->getPosition(), meter->starIcon->getPosition());
    EXPECT_FLOAT_EQ(meter->points, 15);
    // From here the children are searched afresh, because `stars[0]` may no longer exist.
    stage_->stepSeconds(0.15);
    EXPECT_TRUE(flyingStars().empty());
}

TEST_F(StarMeterTest, WiggleRestartsFromZeroAndLastsSixTenths) {
    step(2); // the wiggle of init is under way
    EXPECT_NE(meter->starIcon->getRotation(), 0);
    meter->shakeStar();
    EXPECT_EQ(meter->starIcon->getRotation(), 0);
    EXPECT_EQ(meter->starIcon->getNumberOfRunningActions(), 1u);
    step(3); // 0.05 s: at the first peak
    EXPECT_NEAR(meter->starIcon->getRotation(), 20, 0.01);
    // With the 3 frames above this makes 36, which is 0.6 s.
    step(33);
    EXPECT_EQ(meter->starIcon->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(meter->starIcon->getRotation(), 0, 0.01);
}

// The whole playground run of the meter, sampled every 0.1 s: flying stars, the icon's wiggle, the bar.
TEST_F(StarMeterTest, SixStarsRecordedFrameByFrame) {
    std::string dump;
    // 600 frames: the last award falls on frame 450, and the rest lets the sixth star settle. An
    // award comes before the sample of the same frame, so the new star already shows in that line.
    for (int frame = 0; frame < 6 * 90 + 60; ++frame) {
        if (frame % 90 == 0 && frame < 6 * 90) award();
        if (frame % 6 == 0) {
            dump += "frame " + std::to_string(frame) + " bar " + std::to_string(meter->bar->getPercent()) + " icon " +
                    support::fixed3(meter->starIcon->getRotation());
            for (Sprite* s : flyingStars())
                dump += " star (" + support::fixed3(s->getPositionX()) + "," + support::fixed3(s->getPositionY()) + ")";
            dump += ends->count("EVENT_END") ? " ended\n" : "\n";
        }
        step(1);
    }
    support::expectMatchesGolden(dump, LUMARO_SOURCE_DIR "/tests/game/scene/golden/star_meter_six_stars.txt");
}
