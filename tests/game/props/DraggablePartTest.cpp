/*
 * Tests a part whose main bone is dragged while its node stays put. A touch near the bone picks
 * the part up, each frame closes a quarter of the gap to the finger, and a release or cancel sends
 * the bone home over half a second, during which it does not follow. The fixture counts onPick and
 * onDrop calls, so a test can tell a tap, a drop and a cancel apart. The flags enabled, tapOnly
 * and useDragAnimation change parts of this path.
 */
#include "PropsFixture.h"

#include "engine/scene/Layer.h"
#include "engine/scene/SkeletonAnimation.h"
#include "game/props/DraggablePart.h"
#include "spine/Bone.h"

namespace {

class DraggablePartTest : public PropsFixture {
  protected:
    void SetUp() override {
        PropsFixture::SetUp();
        part_ = DraggablePart::createFromFileName("res/Test/Tool");
        ASSERT_NE(part_, nullptr);
        layer_->addChild(part_);
        part_->setPosition(TOOL_X, TOOL_Y);
        part_->onPick = [this] { ++picks_; };
        part_->onDrop = [this] { ++drops_; };
        step();
    }
    stage::Vec2 home() const { return {TOOL_X, TOOL_Y}; }
    // Offset of the bone from the node, so (0, 0) means the part is at home.
    stage::Vec2 bone() const { return {part_->mainBone->x, part_->mainBone->y}; }

    DraggablePart* part_ = nullptr;
    int picks_ = 0;
    int drops_ = 0;
};

TEST_F(DraggablePartTest, GrabsOnlyWithinRadiusOfTheMainBoneWhenVisible) {
    struct Case {
        const char* what;
        stage::Vec2 offset;
        bool visible;
        bool grabs;
    };
    // (71, 71) has length about 100.4, just over the strict limit of 100.
    const Case cases[] = {
        {"on the bone", {0, 0}, true, true},         {"99.9 away", {99.9f, 0}, true, true},
        {"exactly 100 away", {100, 0}, true, false}, {"diagonal just outside", {71, 71}, true, false},
        {"invisible part", {0, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        part_->setVisible(c.visible);
        picks_ = 0;
        touch_.down(home() + c.offset);
        EXPECT_EQ(part_->dragging, c.grabs);
        EXPECT_EQ(picks_, c.grabs ? 1 : 0);
        touch_.up(home() + c.offset);
        // 40 frames outlast the half-second return, so the next case finds the bone at home again.
        step(40);
    }
}

TEST_F(DraggablePartTest, BoneFollowsTheFingerClosingAQuarterOfTheGapPerFrame) {
    touch_.down(home());
    touch_.move(home() + stage::Vec2(100, -40));
    step();
    EXPECT_NEAR(bone().x, 25.0f, 1e-3f);
    EXPECT_NEAR(bone().y, -10.0f, 1e-3f);
    step();
    // 25 plus a quarter of the remaining 75 is 43.75.
    EXPECT_NEAR(bone().x, 43.75f, 1e-3f);
    // The node itself never moves.
    EXPECT_EQ(part_->getPosition(), home());
}

TEST_F(DraggablePartTest, ReleaseSendsTheBoneHomeForHalfASecondThenFollowsAgain) {
    writeSound("res/Test/drop.wav", 0.2);
    writeSound("res/Test/loop.wav", 5.0);
    part_->setSounds("", "res/Test/drop.wav", "res/Test/loop.wav");
    touch_.down(home());
    touch_.move(home() + stage::Vec2(200, 0));
    step(30);
    EXPECT_TRUE(sounds_->isActive("res/Test/loop.wav"));
    touch_.up(home() + stage::Vec2(200, 0));
    EXPECT_EQ(drops_, 1);
    EXPECT_FALSE(part_->dragging);
    EXPECT_EQ(sounds_->timesPlayed("res/Test/drop.wav"), 1);
    step();
    EXPECT_FALSE(sounds_->isActive("res/Test/loop.wav"));

    // A grab during the return does not pull the bone away: it keeps heading home.
    step(9);
    // The bone is still on its way, so the touch must land where it is now to grab it. Following
    // the finger 80 units further would raise x by 20, while the return lowers it.
    const float before = bone().x;
    touch_.down(home() + stage::Vec2(before, 0));
    EXPECT_TRUE(part_->dragging);
    touch_.move(home() + stage::Vec2(before + 80, 0));
    step();
    EXPECT_LT(bone().x, before);
    touch_.up(home() + stage::Vec2(before + 80, 0));
    step(30);
    EXPECT_LT(bone().distance({0, 0}), 0.1f);

    // Once the return is over the bone follows again.
    touch_.down(home());
    touch_.move(home() + stage::Vec2(-80, 0));
    step();
    EXPECT_NEAR(bone().x, -20.0f, 0.1f);
}

TEST_F(DraggablePartTest, PickSoundIsNotRestartedWhileStillPlaying) {
    writeSound("res/Test/pick.wav", 1.0);
    part_->setSounds("res/Test/pick.wav", "", "");
    touch_.tap(home());
    // 10 frames are about 0.17 s, so the 1 s sound is still running; after 70 more it has ended
    // and the third tap plays it again.
    step(10);
    touch_.tap(home());
    EXPECT_EQ(sounds_->timesPlayed("res/Test/pick.wav"), 1);
    step(70);
    touch_.tap(home());
    EXPECT_EQ(sounds_->timesPlayed("res/Test/pick.wav"), 2);
}

TEST_F(DraggablePartTest, TapOnlyPartPicksButNeverDragsOrDrops) {
    part_->tapOnly = true;
    touch_.drag(home(), home() + stage::Vec2(150, 0), 10, [this] { step(); });
    EXPECT_EQ(picks_, 1);
    // No drag began, so the release has nothing to drop.
    EXPECT_EQ(drops_, 0);
    EXPECT_FALSE(part_->dragging);
    EXPECT_EQ(bone(), stage::Vec2(0, 0));
}

TEST_F(DraggablePartTest, DisabledPartIgnoresTouchesAndStopsFollowing) {
    part_->enabled = false;
    touch_.down(home());
    EXPECT_EQ(picks_, 0);
    EXPECT_FALSE(part_->dragging);
    touch_.up(home());

    part_->enabled = true;
    touch_.down(home());
    touch_.move(home() + stage::Vec2(100, 0));
    step();
    part_->enabled = false;
    // The bone stands at 25 with 75 units still to go, so an unchanged x shows that following has
    // stopped.
    const float x = bone().x;
    step(5);
    EXPECT_EQ(bone().x, x);
}

TEST_F(DraggablePartTest, MissedTouchOfTheGrabbingFingerEndsADragLeftOverWhileDisabled) {
    touch_.down(home());
    part_->enabled = false;
    touch_.up(home()); // ignored while disabled: the part still thinks it is held
    EXPECT_TRUE(part_->dragging);
    part_->enabled = true;
    // 400 units is outside the grab radius, so this touch picks nothing up; it ends the stale drag
    // because it has the id of the finger that started it.
    touch_.down(home() + stage::Vec2(400, 0)); // the next touch of that id, far away
    EXPECT_FALSE(part_->dragging);
    EXPECT_EQ(picks_, 1);
}

TEST_F(DraggablePartTest, DragAnimationLoopsWhileHeldAndStopsOnRelease) {
    part_->useDragAnimation = true;
    part_->dragAnimation = "Action3";
    touch_.down(home());
    step();
    EXPECT_EQ(animationOn(part_->skeleton), "Action3");
    // Held for another half second to show that the animation keeps playing until the release.
    step(30);
    EXPECT_EQ(animationOn(part_->skeleton), "Action3");
    touch_.up(home());
    EXPECT_NE(animationOn(part_->skeleton), "Action3");

    // Tools without a drag animation are switched on too: holding them plays nothing and is no error.
    part_->skeleton->setAnimation(0, "IdleActive", true);
    part_->dragAnimation = "";
    step(40);
    touch_.down(home());
    step();
    EXPECT_EQ(animationOn(part_->skeleton), "IdleActive");
    EXPECT_TRUE(log_->errors().empty());
    touch_.up(home());
}

TEST_F(DraggablePartTest, CancelledTouchReturnsWithoutDrop) {
    touch_.down(home());
    touch_.move(home() + stage::Vec2(100, 0));
    step(10);
    // A cancel shares the way home with a release but not the onDrop call.
    touch_.cancel(home() + stage::Vec2(100, 0));
    EXPECT_EQ(drops_, 0);
    EXPECT_FALSE(part_->dragging);
    step(30);
    EXPECT_LT(bone().distance({0, 0}), 0.1f);
}

TEST_F(DraggablePartTest, UnloadableSkeletonGivesNullAndNamesTheFile) {
    // This skeleton is well formed apart from lacking mainBone, so the failure comes from the bone
    // check and not from parsing or the atlas.
    writeContent("res/Test/NoMain.json",
                 R"({"skeleton":{"spine":"4.2.0"},"bones":[{"name":"root"}],"slots":[],"skins":[],"animations":{}})");
    writeContent("res/Test/NoMain.atlas",
                 "test.png\nsize: 64, 64\nfilter: Linear, Linear\nbox\n  bounds: 0, 0, 16, 16\n");
    EXPECT_EQ(DraggablePart::createFromFileName("res/Test/Missing"), nullptr);
    EXPECT_TRUE(log_->hasError("res/Test/Missing"));
    EXPECT_EQ(DraggablePart::createFromFileName("res/Test/NoMain"), nullptr);
    EXPECT_TRUE(log_->hasError("\"res/Test/NoMain.json\" has no bone \"mainBone\""));
}

} // namespace
