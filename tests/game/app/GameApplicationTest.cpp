/*
 * Launches the real application object on the headless stage and checks what a launch leaves
 * behind in the settings store, the director, the view and the audio engine. Each launch goes
 * through the entry function and must succeed before a test drives the application further with
 * background, foreground or resize calls. The director is reset before a launch, because the
 * fixture or an earlier launch has already used it. The returned application must stay in a local
 * variable for as long as the test needs it running.
 */
#include "SceneFixture.h"

#include "game/app/GameApplication.h"
#include "game/app/LumaroEntry.h"
#include "game/data/PlayerPrefs.h"
#include "game/menus/HomeScene.h"

#include "backend/headless/HeadlessAudioDevice.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/director/View.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"

#include <ctime>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using stage::AudioEngine;
using stage::Director;
using stage::SettingsStore;

namespace {
// The menu is the single child of a scene, not the scene itself. A null scene gives false, and the
// child is read after the count is known to be one.
bool holdsHomeScene(const stage::Node* scene) {
    return scene && scene->getChildrenCount() == 1 && dynamic_cast<HomeScene*>(scene->getChildren().at(0));
}

// Local time, with the fields a launch is expected to store: tm_year counts from 1900 and tm_yday
// from 0.
std::tm today() {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return t;
}
} // namespace

class GameApplicationTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Must follow the base SetUp, which has just run its empty scene on this same director.
        Director::getInstance()->reset();
    }
    std::unique_ptr<stage::Application> launch() {
        std::unique_ptr<stage::Application> app(lumaroCreateApplication());
        // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and does not
        // compile in a function that returns something.
        EXPECT_NE(dynamic_cast<GameApplication*>(app.get()), nullptr);
        EXPECT_TRUE(app->applicationDidFinishLaunching());
        return app;
    }
};

TEST_F(GameApplicationTest, FirstLaunchRecordIsWrittenOnceAndReachesTheDisk) {
    // The date is taken on both sides of the launch, so that a day change in between matches one
    // of the two.
    const std::tm before = today();
    auto app = launch();
    const std::tm after = today();
    SettingsStore::destroyInstance(); // read back what is on disk
    SettingsStore* store = SettingsStore::getInstance();
    EXPECT_TRUE(store->getBoolForKey("IsOneTime"));
    // Launching across midnight on New Year's Eve may see either day.
    const int year = store->getIntegerForKey("FirstHour", -1);
    // Both fallbacks are -1, which neither tm_year nor tm_yday would be here, so a missing key
    // cannot pass as a stored value.
    const int day = store->getIntegerForKey("FirstDate", -1);
    EXPECT_TRUE((year == before.tm_year && day == before.tm_yday) || (year == after.tm_year && day == after.tm_yday))
        << year << " " << day;
    // tm_year 126 is 1900 + 126 = 2026.
    EXPECT_GE(year, 126);
    EXPECT_TRUE(store->hasKey("FirstMail"));
    EXPECT_EQ(store->getIntegerForKey("FirstMail", -1), 0);
    EXPECT_EQ(store->getIntegerForKey("Building1LevelsCompleted", -1), 0);
    EXPECT_EQ(store->getIntegerForKey("Level"), 1);
    EXPECT_EQ(store->getIntegerForKey("CurrentBuilding"), 1);

    // A later launch (the review asked for, a record from another year) changes none of it.
    app.reset();
    // 99 and 364 differ from what a launch would write now, so finding them again shows that the
    // second launch left the record alone.
    store->setIntegerForKey("FirstHour", 99);
    store->setIntegerForKey("FirstDate", 364);
    store->setIntegerForKey("FirstMail", 1);
    Director::getInstance()->reset();
    auto again = launch();
    EXPECT_EQ(store->getIntegerForKey("FirstHour"), 99);
    EXPECT_EQ(store->getIntegerForKey("FirstDate"), 364);
    EXPECT_EQ(store->getIntegerForKey("FirstMail"), 1);
}

TEST_F(GameApplicationTest, LaunchSetsUpTheViewAndFadesInTheFirstScene) {
    // A frame wider than 16:9: both the screen size and the design resolution are expected to
    // follow it instead of staying at 1920 x 1080.
    setFrame(stage::Size(2340, 1080));
    stage::View* hostView = Director::getInstance()->getView();
    auto app = launch();
    Director* director = Director::getInstance();
    EXPECT_EQ(director->getView(), hostView);
    EXPECT_EQ(hostView->getTitle(), "Test");
    EXPECT_EQ(GameApplication::getScreenSize(), stage::Size(2340, 1080));
    EXPECT_EQ(hostView->getDesignResolutionSize(), stage::Size(2340, 1080));
    EXPECT_EQ(hostView->getResolutionPolicy(), stage::ResolutionPolicy::NoBorder);
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 0.016666668f);

    // During the fade the running scene is the transition, and the menu is reachable through its
    // incoming scene.
    auto* fade = dynamic_cast<stage::TransitionFade*>(director->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
    EXPECT_TRUE(holdsHomeScene(fade->getInScene()));
    // At the 1/60 s interval checked above, a fade of 0.5 s is 30 intervals, so 40 frames leave a
    // margin for the scenes to be swapped.
    step(40);
    EXPECT_TRUE(holdsHomeScene(director->getRunningScene()));
}

TEST_F(GameApplicationTest, LaunchWarmsTheSixSoundsInTheirOrderBeforeAnythingPlays) {
    // Remembers which files the audio engine had loaded, in order.
    struct LoadRecorder : stage::HeadlessAudioDevice {
        // The engine takes ownership of the device, so the list lives outside it. It is declared
        // before the application and is therefore destroyed after it.
        std::vector<std::string>* loads = nullptr;
        bool load(const std::string& fullPath, std::string* error) override {
            loads->push_back(fullPath);
            return HeadlessAudioDevice::load(fullPath, error);
        }
    };
    std::vector<std::string> loads;
    auto device = std::make_unique<LoadRecorder>();
    device->loads = &loads;
    AudioEngine::setDevice(std::move(device));
    // The temporary content folder has none of the game's sounds, so the real content folder is
    // added as a search path.
    stage::FileUtils::getInstance()->addSearchPath(LUMARO_CONTENT_DIR);

    auto app = launch();
    const char* const expected[] = {
        "res/Sounds/Casual Game Music 01.mp3", "res/Sounds/assemblePickup.mp3",  "res/Sounds/Whoosh 07.mp3",
        "res/Sounds/waterFlowLooped2.mp3",     "res/Sounds/waterFlowLooped.mp3", "res/Sounds/BrushLoop.mp3",
    };
    // More loads may follow the six. Stopping here when there are fewer keeps the loop from
    // indexing past the end.
    ASSERT_GE(loads.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const std::string tail = std::string("/") + expected[i];
        // The engine passes full paths, so the ends are compared. The size check comes first
        // because the unsigned subtraction would wrap around for a path shorter than the tail.
        EXPECT_TRUE(loads[i].size() >= tail.size() &&
                    loads[i].compare(loads[i].size() - tail.size(), tail.size(), tail) == 0)
            << i << ": " << loads[i];
    }
}

TEST_F(GameApplicationTest, LaunchWithoutAViewMakesOneTitledLumaro) {
    // Takes away the view that the fixture's stage provides, so the launch has to create its own.
    Director::getInstance()->setView(nullptr);
    auto app = launch();
    ASSERT_NE(Director::getInstance()->getView(), nullptr);
    EXPECT_EQ(Director::getInstance()->getView()->getTitle(), "Lumaro");
}

TEST_F(GameApplicationTest, BackgroundStopsFramesAndSoundForegroundBringsThemBack) {
    writeSound("res/Sounds/loop.wav", 5);
    auto app = launch();
    const int id = AudioEngine::play2d("res/Sounds/loop.wav", true, 1.0f);
    // A second instance of the same file, paused before the switch to background, shows whether
    // foreground resumes too much.
    const int pausedBefore = AudioEngine::play2d("res/Sounds/loop.wav", true, 1.0f);
    AudioEngine::pause(pausedBefore);
    Director* director = Director::getInstance();

    app->applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PAUSED);
    // The frame counter must stand still over five steps in the background, then go up by exactly
    // one for one step in the foreground.
    const unsigned long frames = director->getTotalFrames();
    step(5);
    EXPECT_EQ(director->getTotalFrames(), frames);

    app->applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PLAYING);
    // Exactly what was playing comes back: a sound paused on purpose stays paused.
    EXPECT_EQ(AudioEngine::getState(pausedBefore), AudioEngine::AudioState::PAUSED);
    step(1);
    EXPECT_EQ(director->getTotalFrames(), frames + 1);
}

TEST_F(GameApplicationTest, SurfaceAttributesAndShutdown) {
    std::unique_ptr<stage::Application> app(lumaroCreateApplication());
    const stage::GLContextAttrs a = app->initGLContextAttrs();
    // Comparing whole vectors prints all seven values on a mismatch. The extra parentheses keep
    // the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ((std::vector<int>{a.redBits, a.greenBits, a.blueBits, a.alphaBits, a.depthBits, a.stencilBits,
                                a.multisamplingCount}),
              (std::vector<int>{8, 8, 8, 8, 24, 8, 0}));
    // Destroying the application also takes the audio device out of the engine.
    app.reset();
    EXPECT_EQ(AudioEngine::getDevice(), nullptr);
}

TEST_F(GameApplicationTest, AResizedWindowGetsItsMenuLaidOutAgain) {
    auto app = launch();
    Director* director = Director::getInstance();
    // During the opening fade the new layout waits for the fade to end.
    director->getView()->setFrameSize({1440, 1080});
    app->applicationDidResize({1440, 1080});
    // The opening fade takes about 30 of these frames; the rest give the waiting layout time to be
    // built and shown.
    step(70);
    EXPECT_EQ(GameApplication::getScreenSize(), stage::Size(1440, 1080));
    EXPECT_EQ(director->getView()->getDesignResolutionSize(), stage::Size(1440, 1080));
    ASSERT_TRUE(holdsHomeScene(director->getRunningScene()));
    EXPECT_EQ(director->getRunningScene()->getContentSize(), stage::Size(1440, 1080)) << "built for the new frame";
}
