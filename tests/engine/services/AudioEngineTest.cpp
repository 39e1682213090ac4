/*
 * Plays generated sound files through the static audio engine on a headless device, with time
 * moving only when a test calls frames(). The engine owns the device, while the fixture keeps a
 * plain pointer to read its list of recorded events and its loaded sounds. Tests play, pause, stop
 * or unload sounds by id, step a counted number of frames, and compare states, times and log lines
 * with hand-worked values. Since the engine is shared by the whole process, each test starts with
 * a new device and closes the engine afterwards.
 */
#include "engine/services/AudioEngine.h"

#include "LogLines.h"
#include "SoundFiles.h"
#include "TempDir.h"
#include "backend/headless/HeadlessAudioDevice.h"
#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>

#include <fstream>

using stage::AudioEngine;
using stage::HeadlessAudioDevice;
using stage::test::allLines;
using stage::test::countLines;
using State = stage::AudioEngine::AudioState;
using Kind = stage::HeadlessAudioDevice::Event::Kind;
namespace sound = stage::test::sound;

namespace {

// At this step 30 frames make the 0.5 s of half.wav, which is where the frame counts in the tests
// come from.
constexpr float kFrame = 1.0f / 60.0f;

class AudioEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // 4000 samples at 8000 per second.
        std::ofstream(dir_.file("half.wav"), std::ios::binary) << sound::wav(8000, 1, 4000); // 0.5 s
        std::ofstream(dir_.file("tap.mp3"), std::ios::binary) << sound::mp3(20, true, 576, 1000);
        std::ofstream(dir_.file("broken.mp3"), std::ios::binary) << std::string(100, 'x');
        stage::FileUtils::getInstance()->setResourceRoot(dir_.path());
        auto device = std::make_unique<HeadlessAudioDevice>();
        // Taken before the move, which leaves the unique_ptr empty. The pointer is valid only
        // while the engine keeps this device.
        device_ = device.get();
        AudioEngine::setDevice(std::move(device));
    }
    void TearDown() override {
        // Engine state is static and would carry over into the next test. The resource root goes
        // back as well, because the temporary folder belongs to this fixture.
        AudioEngine::end();
        stage::FileUtils::getInstance()->setResourceRoot(".");
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) AudioEngine::update(kFrame);
    }

    stage::test::TempDir dir_;
    HeadlessAudioDevice* device_ = nullptr;
};

} // namespace

TEST_F(AudioEngineTest, PlaysForExactlyTheSoundsLength) {
    int id = AudioEngine::play2d("half.wav");
    EXPECT_GE(id, 1);
    EXPECT_FLOAT_EQ(AudioEngine::getDuration(id), 0.5f);
    frames(29);
    EXPECT_EQ(AudioEngine::getState(id), State::PLAYING);
    frames(1); // 30 frames = 0.5 s
    // A finished sound is forgotten, so its id reads the same as one that was never given out:
    // state ERROR and an unknown duration.
    EXPECT_EQ(AudioEngine::getState(id), State::ERROR);
    EXPECT_EQ(AudioEngine::getDuration(id), AudioEngine::TIME_UNKNOWN);

    // The MP3's length is its gapless length, not its frame count.
    int tap = AudioEngine::play2d("tap.mp3");
    double seconds = (20 * 1152 - 1576) / 44100.0; // 0.4866 s: ends during frame 30
    EXPECT_NEAR(AudioEngine::getDuration(tap), seconds, 1e-6);
    frames(29);
    EXPECT_EQ(AudioEngine::getState(tap), State::PLAYING);
    frames(1);
    EXPECT_EQ(AudioEngine::getState(tap), State::ERROR);
}

TEST_F(AudioEngineTest, PausedTimeDoesNotCount) {
    int id = AudioEngine::play2d("half.wav");
    frames(10);
    AudioEngine::pause(id);
    frames(600);
    EXPECT_EQ(AudioEngine::getState(id), State::PAUSED);
    // 600 paused frames are 10 s, yet the position stays at 10 / 60 = 0.167 s.
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 10 * kFrame, 1e-5);
    AudioEngine::resume(id);
    // 10 + 19 = 29 frames played, one short of the end; the next frame completes the 30.
    frames(19);
    EXPECT_EQ(AudioEngine::getState(id), State::PLAYING);
    frames(1);
    EXPECT_EQ(AudioEngine::getState(id), State::ERROR);

    // Background and back: resumeAll restarts exactly what pauseAll paused; pausing twice counts once.
    int a = AudioEngine::play2d("half.wav");
    int b = AudioEngine::play2d("half.wav", true);
    int held = AudioEngine::play2d("half.wav", true);
    // Paused on its own before pauseAll(), so resumeAll() has to leave it paused until it is
    // resumed by id.
    AudioEngine::pause(held);
    EXPECT_EQ(AudioEngine::getPlayingIds(), (std::vector<int>{a, b}));
    AudioEngine::pauseAll();
    EXPECT_TRUE(AudioEngine::getPlayingIds().empty());
    // The sound is already paused, so this must not reach the device a second time.
    AudioEngine::pause(a);
    frames(100);
    EXPECT_EQ(AudioEngine::getState(a), State::PAUSED);
    EXPECT_EQ(AudioEngine::getState(b), State::PAUSED);
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(a), State::PLAYING);
    EXPECT_EQ(AudioEngine::getState(b), State::PLAYING);
    EXPECT_EQ(AudioEngine::getState(held), State::PAUSED);
    AudioEngine::resume(held);
    EXPECT_EQ(AudioEngine::getState(held), State::PLAYING);
    int pauses = 0;
    // Adds one for each Pause event that carries a's id.
    for (const auto& e : device_->events()) pauses += e.kind == Kind::Pause && e.id == a;
    EXPECT_EQ(pauses, 1);
}

TEST_F(AudioEngineTest, LoopsPlayUntilStoppedAndIdsAreNeverReused) {
    int loop = AudioEngine::play2d("half.wav", true, 0.4f);
    frames(600);
    EXPECT_EQ(AudioEngine::getState(loop), State::PLAYING);
    EXPECT_TRUE(AudioEngine::isLoop(loop));
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(loop), 0.4f);
    // 600 frames are 20 whole passes of 0.5 s.
    EXPECT_NEAR(AudioEngine::getCurrentTime(loop), 0.0, 1e-4); // 10 s wraps to the start
    AudioEngine::stop(loop);
    EXPECT_EQ(AudioEngine::getState(loop), State::ERROR);
    AudioEngine::stop(loop); // stopping again is harmless

    int next = AudioEngine::play2d("half.wav", false, 7.0f);
    // Ids go up by one for each successful play and do not start over after stop() or stopAll().
    EXPECT_EQ(next, loop + 1);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(next), 1.0f); // clamped
    AudioEngine::stopAll();
    EXPECT_EQ(AudioEngine::getState(next), State::ERROR);
    EXPECT_EQ(AudioEngine::play2d("half.wav"), next + 1);

    // Zero, a negative number and an id not yet given out: asking for the state reports ERROR, and
    // the other calls do nothing.
    for (int unknown : {0, -1, 999}) {
        EXPECT_EQ(AudioEngine::getState(unknown), State::ERROR);
        AudioEngine::pause(unknown);
        AudioEngine::resume(unknown);
        AudioEngine::stop(unknown);
    }
}

TEST_F(AudioEngineTest, EveryPlayStopPauseAndEndIsRecorded) {
    int a = AudioEngine::play2d("half.wav", false, 0.5f);
    frames(6);
    AudioEngine::pause(a);
    frames(6);
    AudioEngine::resume(a);
    int b = AudioEngine::play2d("half.wav", true);
    // Stopped before a frame passes. A stopped sound records Stop and no End, so six events are
    // expected in all.
    AudioEngine::stop(b);
    frames(30);
    // A reference to the device's own list, read after the last frame so that it no longer grows.
    const auto& ev = device_->events();
    ASSERT_EQ(ev.size(), 6u);
    const Kind kinds[] = {Kind::Play, Kind::Pause, Kind::Resume, Kind::Play, Kind::Stop, Kind::End};
    const int ids[] = {a, a, a, b, b, a};
    for (std::size_t i = 0; i < ev.size(); ++i) {
        EXPECT_EQ(ev[i].kind, kinds[i]) << i;
        EXPECT_EQ(ev[i].id, ids[i]) << i;
    }
    EXPECT_EQ(ev[0].volume, 0.5f);
    EXPECT_TRUE(ev[3].loop);
    // Event times count from the device's first update and run on during pauses: six frames make
    // 0.1 s.
    EXPECT_NEAR(ev[1].time, 0.1, 1e-6);
    // The sound ends at 0.6 s, 24 frames after it resumed, so the 30 frames above are enough.
    EXPECT_NEAR(ev[5].time, 0.1 + 0.1 + 0.4, 1e-5); // 0.5 s of playing after 0.1 s paused
}

TEST_F(AudioEngineTest, UnplayableFilesFailWithOneMessageEach) {
    int before = AudioEngine::play2d("half.wav");
    support::LogCapture log;
    // Repeating the plays shows that a load failure is remembered: later tries still fail but log
    // no second load message.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(AudioEngine::play2d("missing.mp3"), AudioEngine::INVALID_AUDIO_ID);
        EXPECT_EQ(AudioEngine::play2d("broken.mp3"), AudioEngine::INVALID_AUDIO_ID);
        EXPECT_EQ(AudioEngine::play2d("../escape.mp3"), AudioEngine::INVALID_AUDIO_ID);
    }
    EXPECT_EQ(countLines(log, "\"missing.mp3\": no such file"), 1) << allLines(log);
    EXPECT_EQ(countLines(log, "\"broken.mp3\": no MPEG audio frames"), 1) << allLines(log);
    EXPECT_EQ(countLines(log, "escape.mp3"), 3 + 1) << allLines(log); // each refusal, plus the one load failure
    // Starts as true so that the false below proves the callback ran, and ran before preload()
    // returned.
    bool loaded = true;
    AudioEngine::preload("missing.mp3", [&](bool ok) { loaded = ok; });
    EXPECT_FALSE(loaded);
    AudioEngine::preload("half.wav", [&](bool ok) { loaded = ok; });
    EXPECT_TRUE(loaded);
    EXPECT_EQ(AudioEngine::play2d("half.wav"), before + 1); // failures use up no ids
}

TEST_F(AudioEngineTest, UncacheStopsItsSounds) {
    int a = AudioEngine::play2d("half.wav", true);
    int b = AudioEngine::play2d("tap.mp3", true);
    // Stops only the sounds of this file; b plays another file and goes on.
    AudioEngine::uncache("half.wav");
    EXPECT_EQ(AudioEngine::getState(a), State::ERROR);
    EXPECT_EQ(AudioEngine::getState(b), State::PLAYING);
    EXPECT_GT(AudioEngine::play2d("half.wav"), b); // loads again on demand
    AudioEngine::uncacheAll();
    EXPECT_EQ(AudioEngine::getState(b), State::ERROR);
}

// Between scenes: preloaded and playing sounds stay; a sound played only in the scene just left stays for
// one more scene, then is unloaded.
TEST_F(AudioEngineTest, ReleaseUnusedKeepsPreloadedPlayingAndRecentSounds) {
    // 800 samples at 8000 per second loop every 0.1 s, so this sound is still playing at both
    // releases.
    std::ofstream(dir_.file("loop.wav"), std::ios::binary) << sound::wav(8000, 1, 800);
    AudioEngine::preload("half.wav");
    AudioEngine::play2d("tap.mp3");
    AudioEngine::play2d("loop.wav", true);
    // 40 frames are 0.67 s, longer than the 0.487 s of tap.mp3.
    frames(40); // tap.mp3 has ended
    // Asks the device instead of the engine, by full path; a duration above zero means that the
    // sound is loaded.
    const auto loaded = [&](const char* name) { return device_->getDuration(dir_.file(name)) > 0; };
    AudioEngine::releaseUnused();
    EXPECT_TRUE(loaded("half.wav") && loaded("tap.mp3") && loaded("loop.wav"));
    AudioEngine::releaseUnused();
    EXPECT_TRUE(loaded("half.wav")) << "preloaded";
    EXPECT_FALSE(loaded("tap.mp3")) << "not played for a whole scene";
    EXPECT_TRUE(loaded("loop.wav")) << "still playing";
    EXPECT_GE(AudioEngine::play2d("tap.mp3"), 1) << "loads again on demand";
}

TEST_F(AudioEngineTest, WithoutADeviceNothingPlays) {
    // TearDown calls end() again, so ending twice has to work. From here on device_ must not be
    // used.
    AudioEngine::end();
    support::LogCapture log;
    EXPECT_EQ(AudioEngine::play2d("half.wav"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::play2d("tap.mp3"), AudioEngine::INVALID_AUDIO_ID);
    AudioEngine::pauseAll();
    AudioEngine::update(kFrame);
    // Two refused plays share one message, and the calls after them add none.
    EXPECT_EQ(log.lines().size(), 1u) << allLines(log);
}
