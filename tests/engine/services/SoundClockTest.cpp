#include "support/SoundRecorder.h"
#include "support/StageTest.h"
#include "support/TempPath.h"

#include "engine/scene/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Sounds run on the clock the director advances: a 0.5 s sound is over after 30 frames, paused time
// does not count, and a stopped frame loop stops their time too.
TEST(SoundClock, SoundsFollowTheFrames) {
    const fs::path root = support::uniqueTempPath("sound-clock");
    ASSERT_TRUE(support::SoundRecorder::writeSilentWav((root / "res/Sounds/chime.wav").string(), 0.5));
    support::HeadlessStage stage;
    support::SoundRecorder sounds;
    stage::FileUtils::getInstance()->setResourceRoot(root.string());
    stage.run(stage::Scene::create());

    int id = stage::AudioEngine::play2d("res/Sounds/chime.wav");
    ASSERT_NE(id, stage::AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(sounds.timesPlayed("res/Sounds/chime.wav"), 1);
    stage.step(20);
    stage::AudioEngine::pause(id);
    stage.step(100);
    stage.director().stopAnimation();
    stage.step(100);
    stage.director().startAnimation();
    stage::AudioEngine::resume(id);
    stage.step(9);
    EXPECT_TRUE(sounds.isActive("chime.wav")) << "29 frames of play";
    stage.step(1);
    EXPECT_FALSE(sounds.isActive("chime.wav"));
    EXPECT_EQ(stage::AudioEngine::getState(id), stage::AudioEngine::AudioState::ERROR);

    stage::FileUtils::getInstance()->setResourceRoot(".");
    fs::remove_all(root);
}

} // namespace
