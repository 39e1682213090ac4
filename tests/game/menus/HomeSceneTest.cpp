#include "MenusFixture.h"

#include "game/data/Resources.h"
#include "game/menus/HomeScene.h"
#include "game/menus/SelectBuildingScene.h"

#include "engine/render/ProgramState.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

using stage::SettingsStore;

class HomeSceneTest : public MenusFixture {
protected:
    void firstLaunchOn(int year, int day) {
        SettingsStore* store = SettingsStore::getInstance();
        store->setIntegerForKey("FirstHour", year);
        store->setIntegerForKey("FirstDate", day);
        store->setIntegerForKey("FirstMail", 0);
    }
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
        reviewRequests_ = 0;
        now_ = localTime(c.nowYear, c.nowDay);
        show(HomeScene::createScene());
        EXPECT_EQ(reviewRequests_, c.asked ? 1 : 0);
        EXPECT_EQ(SettingsStore::getInstance()->getIntegerForKey("FirstMail"), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(firstMailAtReview_, 1) << "stored before the host is called";
        }

        // Entering again (even much later) never asks twice.
        now_ = localTime(c.nowYear + 1, 0);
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
    EXPECT_FALSE(title->isVisible());
    EXPECT_FLOAT_EQ(play->getScale(), 0);
    EXPECT_FALSE(sounds_->isActive(SOUND::MENU_MUSIC));

    stage_->stepSeconds(0.55);
    EXPECT_TRUE(title->isVisible());
    EXPECT_TRUE(sounds_->isActive(SOUND::MENU_MUSIC));

    stage_->stepSeconds(1.2);
    EXPECT_FLOAT_EQ(play->getScale(), 1.35f);
    // The pulse stays within a hundredth of the title's scale.
    for (int i = 0; i < 20; ++i) {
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
    const stage::Vec2 at = centreOf(play);
    touch_.tap(at);
    touch_.tap(at);
    step(1);
    EXPECT_EQ(sounds_->timesPlayed(SOUND::BUTTON_CLICK), 1);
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
    EXPECT_FLOAT_EQ(colour.g, 0.5f);

    // A fragment shader that is not there leaves the sprite as it was.
    stage::Sprite* plain = stage::Sprite::create();
    HomeScene::applyShader(plain, "res/shader/none.fsh", stage::Color4F(1, 1, 1, 1));
    EXPECT_EQ(plain->getProgramState(), nullptr);
    HomeScene::applyShader(nullptr, "res/shader/none.fsh", stage::Color4F(1, 1, 1, 1));
}

TEST_F(HomeSceneTest, MenuBackgroundsWidenWithTheWindowButNeverShrink) {
    struct Case {
        stage::Size frame;
        float home, buildings;
    };
    const Case cases[] = {
        {{1920, 1080}, 1, 1.4f},
        {{2340, 1080}, 1, 1.4f},
        {{3600, 1080}, 1.5f, 1.875f},
        {{2048, 1536}, 1, 1.4f}, // 4:3, the layer scales by 2048 / 1920
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
        setFrame(c.frame);
        for (auto createScene : {&HomeScene::createScene, &SelectBuildingScene::createScene}) {
            show(createScene());
            stage::Node* background = nullptr;
            for (stage::Node* child : shownLayer()->getChildren())
                if (child->getLocalZOrder() == -1) background = child;
            ASSERT_NE(background, nullptr);
            EXPECT_FLOAT_EQ(background->getScale(), shown<HomeScene>() ? c.home : c.buildings);
            // Centred on the window, standing on its bottom edge.
            EXPECT_NEAR(background->convertToWorldSpace(stage::Vec2(background->getContentSize().width / 2, 0)).x,
                        c.frame.width / 2, 0.01);
        }
    }
}

TEST_F(HomeSceneTest, MissingContentIsReportedAndTheMenusStillRun) {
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
