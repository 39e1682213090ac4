/*
 * Drives the home screen through its layer and the fixture's clock, and checks the review request,
 * the timed entrance of title and play button, the way to the building select, the shine uniforms,
 * the background's fit and calm mode. Tests of a scene build it with show(), advance time, then
 * pick nodes off the shown layer by type or local z order, so a changed z order breaks the
 * lookups. A second fixture built on the first captures drawn frames and counts those that differ,
 * which is how stillness is proved.
 */
#include "MenusFixture.h"

#include "game/data/PlayOptions.h"
#include "game/data/Resources.h"
#include "game/menus/HomeScene.h"
#include "game/menus/SelectBuildingScene.h"

#include "engine/render/ProgramState.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MenuItemToggle.h"
#include "game/menus/Settings.h"
#include "support/OffscreenShots.h"

using stage::SettingsStore;

class HomeSceneTest : public MenusFixture {
  protected:
    // The year goes in under "FirstHour" and the day under "FirstDate", in the units of localTime:
    // years since 1900 and days from 0. Setting "FirstMail" back to 0 makes the request possible
    // again, so a case does not inherit the answer of the one before.
    void firstLaunchOn(int year, int day) {
        SettingsStore* store = SettingsStore::getInstance();
        store->setIntegerForKey("FirstHour", year);
        store->setIntegerForKey("FirstDate", day);
        store->setIntegerForKey("FirstMail", 0);
    }
    // Takes the first item of the menu at z order 0 and passes over menus at other orders. Null
    // means no such menu, so callers check before use.
    stage::MenuItem* playButton() {
        for (stage::Node* child : shownLayer()->getChildren())
            if (auto* menu = dynamic_cast<stage::Menu*>(child))
                if (menu->getLocalZOrder() == 0) return dynamic_cast<stage::MenuItem*>(menu->getChildren().at(0));
        return nullptr;
    }
};

TEST_F(HomeSceneTest, ReviewIsRequestedOnceAWeekOrAYearAfterTheFirstLaunch) {
    struct Case {
        int firstYear, firstDay, nowYear, nowDay;
        bool asked;
    };
    // The fourth case crosses New Year: from day 360 of a 365-day year to day 2 of the next is 365
    // - 360 + 2 = 7 days, although the day number itself drops.
    const Case cases[] = {
        {126, 100, 126, 100, false}, // launch day
        {126, 100, 126, 106, false}, // sixth day after
        {126, 100, 126, 107, true},  // seventh day after
        {126, 360, 127, 2, true},    // late December, then early January
        {126, 362, 126, 364, false}, // two days later, still December
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firstYear << "/" << c.firstDay << " → " << c.nowYear << "/" << c.nowDay);
        firstLaunchOn(c.firstYear, c.firstDay);
        // The fixture lives for the whole loop, so the counter must start from 0 for each case.
        reviewRequests_ = 0;
        now_ = localTime(c.nowYear, c.nowDay);
        show(HomeScene::createScene());
        EXPECT_EQ(reviewRequests_, c.asked ? 1 : 0);
        EXPECT_EQ(SettingsStore::getInstance()->getIntegerForKey("FirstMail"), c.asked ? 1 : 0);
        if (c.asked) {
            // The fixture's host method reads "FirstMail" at the moment it is called. A 1 here
            // means the flag was already written by then, not merely by the end of the frame.
            EXPECT_EQ(firstMailAtReview_, 1) << "stored before the host is called";
        }

        // Entering again (even much later) never asks twice.
        now_ = localTime(c.nowYear + 1, 0);
        // A case that was already asked must add nothing here, and a case that was not asked gets
        // its first request now, a year on. Both therefore end at exactly 1.
        show(HomeScene::createScene());
        EXPECT_EQ(reviewRequests_, 1);
    }
}

TEST_F(HomeSceneTest, TitleAndMusicArriveAfterHalfASecondAndPlayBouncesIn) {
    show(HomeScene::createScene());
    stage::Node* title = nullptr;
    for (stage::Node* child : shownLayer()->getChildren())
        if (child->getLocalZOrder() == 5) title = child;
    ASSERT_NE(title, nullptr);
    stage::MenuItem* play = playButton();
    ASSERT_NE(play, nullptr);
    // One frame has run inside show(), so this is the state before the entrance: title hidden,
    // button scaled to nothing, music silent.
    EXPECT_FALSE(title->isVisible());
    EXPECT_FLOAT_EQ(play->getScale(), 0);
    EXPECT_FALSE(sounds_->isActive(SOUND::MENU_MUSIC));

    // Just past the half second, with 0.05 s to spare for frame rounding.
    stage_->stepSeconds(0.55);
    EXPECT_TRUE(title->isVisible());
    EXPECT_TRUE(sounds_->isActive(SOUND::MENU_MUSIC));

    stage_->stepSeconds(1.2);
    EXPECT_FLOAT_EQ(play->getScale(), 1.35f);
    // The pulse stays within a hundredth of the title's scale.
    for (int i = 0; i < 20; ++i) {
        // Twenty samples a quarter of a second apart watch 5 seconds of the pulse. The 1e-4 allows
        // for float error at the two ends, 0.55 and 0.56.
        stage_->stepSeconds(0.25);
        EXPECT_GE(title->getScale(), 0.55f - 1e-4f);
        EXPECT_LE(title->getScale(), 0.56f + 1e-4f);
    }
}

TEST_F(HomeSceneTest, PlayLeavesForTheBuildingSelectOnceEvenOnADoubleTap) {
    show(HomeScene::createScene());
    stage_->stepSeconds(2.0);
    stage::MenuItem* play = playButton();
    ASSERT_NE(play, nullptr);
    // The point is worked out once, before the first tap, so both taps land on the same spot. No
    // frame runs between them, which makes it the tightest double tap possible.
    const stage::Vec2 at = centreOf(play);
    touch_.tap(at);
    touch_.tap(at);
    step(1);
    EXPECT_EQ(sounds_->timesPlayed(SOUND::BUTTON_CLICK), 1);
    // shown() looks at the incoming scene during a fade, so this already holds after one frame.
    // The same check after 0.6 s, together with isInTransition(), shows that the fade ended there
    // and no second one followed.
    EXPECT_NE(shown<SelectBuildingScene>(), nullptr);
    stage_->stepSeconds(0.6);
    EXPECT_NE(shown<SelectBuildingScene>(), nullptr);
    EXPECT_FALSE(stage::Director::getInstance()->isInTransition());
}

TEST_F(HomeSceneTest, ShineShaderCarriesItsUniforms) {
    stage::Sprite* sprite = stage::Sprite::create();
    HomeScene::applyShader(sprite, "res/shader/SpriteShine.fsh", stage::Color4F(1, 0.5f, 0.25f, 1));
    stage::ProgramState* state = sprite->getProgramState();
    ASSERT_NE(state, nullptr);
    float value = 0;
    ASSERT_TRUE(state->getUniformFloat("r_inTime", &value));
    EXPECT_FLOAT_EQ(value, 0.75f);
    ASSERT_TRUE(state->getUniformFloat("u_gtime", &value));
    EXPECT_FLOAT_EQ(value, 1.5f);
    stage::Color4F colour;
    ASSERT_TRUE(state->getUniformVec4("u_color", &colour));
    // Green is the telling channel: 0.5 differs from red's 1 and blue's 0.25, so swapped
    // components would fail.
    EXPECT_FLOAT_EQ(colour.g, 0.5f);

    // A fragment shader that is not there leaves the sprite as it was.
    stage::Sprite* plain = stage::Sprite::create();
    HomeScene::applyShader(plain, "res/shader/none.fsh", stage::Color4F(1, 1, 1, 1));
    EXPECT_EQ(plain->getProgramState(), nullptr);
    // There is nothing to compare for a null sprite; the check is that the call returns.
    HomeScene::applyShader(nullptr, "res/shader/none.fsh", stage::Color4F(1, 1, 1, 1));
}

// The expected scales are in layout units. At 3600 × 1080 the width decides: 3600 / 2400 = 1.5 and
// 3600 / 1920 = 1.875. At 1280 × 1024 the layout shrinks to 1280 / 1920 = 2/3, so the window is
// 1024 / (2/3) = 1536 units high and both pictures need 1536 / 1080 = 1.4222.
TEST_F(HomeSceneTest, MenuBackgroundsCoverTheWindowAtEveryAspectWithoutDistorting) {
    struct Case {
        stage::Size frame;
        float home, buildings;
    };
    // The home picture is 2400 × 1080, the buildings' 1920 × 1080 and never below 1.4.
    const Case cases[] = {
        {{1920, 1080}, 1, 1.4f},
        {{2340, 1080}, 1, 1.4f}, // 19.5:9
        {{3600, 1080}, 1.5f, 1.875f},
        {{1440, 1080}, 4 / 3.0f, 1.4f}, // 4:3: the layout fills the width, the picture the height
        {{1024, 768}, 4 / 3.0f, 1.4f},
        {{1280, 1024}, 1.4222223f, 1.4222223f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
        // The frame is set before the scenes are created, so that they are laid out for this size.
        setFrame(c.frame);
        for (auto createScene : {&HomeScene::createScene, &SelectBuildingScene::createScene}) {
            show(createScene());
            stage::Node* background = nullptr;
            for (stage::Node* child : shownLayer()->getChildren())
                if (child->getLocalZOrder() == -1) background = child;
            ASSERT_NE(background, nullptr);
            EXPECT_EQ(background->getScaleX(), background->getScaleY());
            EXPECT_NEAR(background->getScale(), shown<HomeScene>() ? c.home : c.buildings, 1e-5);
            const stage::Size size = background->getContentSize();
            // Two opposite corners in window points show the covered area: the picture must reach
            // past the left, right and top edges while its bottom stays on 0.
            const stage::Vec2 low = background->convertToWorldSpace({0, 0});
            const stage::Vec2 high = background->convertToWorldSpace({size.width, size.height});
            EXPECT_LE(low.x, 0.01f);
            EXPECT_NEAR(low.y, 0, 0.01) << "standing on the bottom edge";
            EXPECT_GE(high.x, c.frame.width - 0.01f);
            EXPECT_GE(high.y, c.frame.height - 0.01f);
            EXPECT_NEAR((low.x + high.x) / 2, c.frame.width / 2, 0.01) << "centred";
        }
    }
}

TEST_F(HomeSceneTest, MissingContentIsReportedAndTheMenusStillRun) {
    // The root is switched after SetUp, which needs the real pack to decide whether to skip. The
    // next SetUp points it back.
    stage::FileUtils::getInstance()->setResourceRoot(contentDir_); // empty
    show(HomeScene::createScene());
    stage_->stepSeconds(2.0);
    EXPECT_NE(shown<HomeScene>(), nullptr);
    for (const char* file : {"Title.atlas", "FullScreenSparkle.plist", "Playing ground1.png", "playButton1.png"})
        EXPECT_TRUE(log_->has(stage::LogLevel::Error, file)) << file;
    show(SelectBuildingScene::createScene());
    stage_->stepSeconds(1.0);
    EXPECT_NE(shown<SelectBuildingScene>(), nullptr);
    EXPECT_TRUE(log_->has(stage::LogLevel::Error, "b1.png"));
}

// Calm mode, looked at through the software renderer: what the home screen draws once it has settled.
class CalmHomeTest : public HomeSceneTest {
  protected:
    void SetUp() override {
        HomeSceneTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the
        // renderer would be installed for a test that will not run.
        if (IsSkipped()) return;
        ASSERT_TRUE(shots_.install());
    }
    void TearDown() override {
        // TearDown runs after a skipped SetUp as well, so detach() and release() have to cope with
        // shots_ never having been installed.
        shots_.detach();
        HomeSceneTest::TearDown();
        shots_.release();
    }
    // Looks at the layer's direct children only and counts subclasses of T too, since it goes by
    // dynamic_cast.
    template <class T> int countOf() const {
        int n = 0;
        for (stage::Node* child : shownLayer()->getChildren()) n += dynamic_cast<T*>(child) != nullptr;
        return n;
    }
    /// Frames among the next `frames` that differ from the one before them.
    int changingFrames(int frames) {
        // The first frame is only the picture to compare with and is not counted, so `frames` + 1
        // frames run. Neighbours are compared: pictures A, A, B, B, A give 2 for `frames` = 4.
        step(1);
        stage::Image last = shots_.pixels();
        int changed = 0;
        for (int i = 0; i < frames; ++i) {
            step(1);
            stage::Image now = shots_.pixels();
            changed += now.pixels() != last.pixels();
            last = std::move(now);
        }
        return changed;
    }
    stage::Node* title() const {
        for (stage::Node* child : shownLayer()->getChildren())
            if (child->getLocalZOrder() == 5) return child;
        return nullptr;
    }
    support::OffscreenShots shots_;
};

TEST_F(CalmHomeTest, AtRestEveryFrameIsTheSameAndTheButtonsFadeInInsteadOfBouncing) {
    // The home screen as designed never stands still: the sparkle and the title's pulse go on.
    show(HomeScene::createScene());
    stage_->stepSeconds(3);
    // This proves that the capture notices movement; without it the zero further down could also
    // come from a capture that sees nothing.
    EXPECT_EQ(changingFrames(10), 10);

    PlayOptions::setCalmMode(true);
    show(HomeScene::createScene());
    EXPECT_EQ(countOf<stage::ParticleSystem>(), 0);
    stage::MenuItem* play = playButton();
    ASSERT_NE(play, nullptr);
    // At 0.65 s the title is part-way through its fade, while the button already has its final
    // size and is still fully transparent. A bounce would show up as a smaller scale here.
    stage_->stepSeconds(0.65);
    ASSERT_NE(title(), nullptr);
    EXPECT_TRUE(title()->isVisible());
    EXPECT_GT(title()->getOpacity(), 0);
    EXPECT_LT(title()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(play->getScale(), 1.35f);
    EXPECT_EQ(play->getOpacity(), 0);
    stage_->stepSeconds(1.2);
    EXPECT_EQ(play->getOpacity(), 255);
    EXPECT_EQ(title()->getOpacity(), 255);

    stage_->stepSeconds(1.5);
    EXPECT_EQ(changingFrames(90), 0);
    // The title rests at the lower end of its usual pulse.
    EXPECT_FLOAT_EQ(title()->getScale(), 0.55f);
}

TEST_F(CalmHomeTest, SwitchingCalmModeInTheSettingsCalmsTheHomeScreenAtOnce) {
    show(HomeScene::createScene());
    stage_->stepSeconds(3);
    Settings* settings = nullptr;
    for (stage::Node* child : shownLayer()->getChildren())
        if (auto* s = dynamic_cast<Settings*>(child)) settings = s;
    ASSERT_NE(settings, nullptr);
    // The button sits at the origin of the Settings node, so the node's local zero gives the point
    // to tap.
    touch_.tap(settings->convertToWorldSpace(stage::Vec2::ZERO)); // the options button
    step(1);
    ASSERT_TRUE(settings->open);
    // The toggle is found by its place, second in playMenu. The static_cast checks nothing, so a
    // reordered menu would have to be followed here.
    auto* calm = static_cast<stage::MenuItemToggle*>(settings->playMenu->getChildren().at(1));

    touch_.tap(centreOf(calm));
    step(1);
    EXPECT_TRUE(PlayOptions::calmMode());
    // The same scene is still running: the sparkle goes within one frame of the tap, without
    // entering the home screen again.
    EXPECT_EQ(countOf<stage::ParticleSystem>(), 0);
    stage_->stepSeconds(0.5);
    EXPECT_EQ(changingFrames(60), 0);

    touch_.tap(centreOf(calm));
    step(1);
    EXPECT_FALSE(PlayOptions::calmMode());
    // Exactly one, so switching back restores the sparkle without adding a duplicate.
    EXPECT_EQ(countOf<stage::ParticleSystem>(), 1);
    EXPECT_GT(changingFrames(10), 0);
}
