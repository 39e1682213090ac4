/*
 * Plays a half-second WAV through the SDL audio device, once with a driver name SDL does not know
 * and once with SDL's dummy driver. Each test sets SDL_AUDIODRIVER before it constructs the
 * device, because the choice between silent and real output is already settled when the
 * constructor returns. The fixture writes the WAV, collects warnings through its own log sink, and
 * afterwards puts the old sink and the old variable back.
 */
#include "backend/sdl/SdlAudioDevice.h"

#include "engine/base/Log.h"
#include "engine/services/SoundFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Runs with SDL_AUDIODRIVER set to `driver` and collects warnings.
class SdlAudioDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        hadDriver_ = old != nullptr;
        // The text is copied because a later setenv may invalidate the pointer from getenv. The
        // separate flag lets TearDown tell an unset variable from an empty one.
        if (old) oldDriver_ = old;
        wav_ = (std::filesystem::temp_directory_path() / ("lumaro-sdl-audio-" + std::to_string(::getpid()) + ".wav"))
                   .string();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a device loads it.
        std::ofstream(wav_, std::ios::binary) << stage::test::sound::wav(8000, 1, 4000); // 0.5 s
        previous_ = stage::setLogSink([this](stage::LogLevel level, const std::string& line) {
            if (level == stage::LogLevel::Warning) warnings_.push_back(line);
        });
    }
    void TearDown() override {
        // The sink captures this fixture, so it must be gone before the fixture is.
        stage::setLogSink(previous_);
        if (hadDriver_) ::setenv("SDL_AUDIODRIVER", oldDriver_.c_str(), 1);
        else ::unsetenv("SDL_AUDIODRIVER");
        std::filesystem::remove(wav_);
    }

    std::string wav_;
    std::vector<std::string> warnings_;

  private:
    bool hadDriver_ = false;
    std::string oldDriver_;
    stage::LogSink previous_;
};

} // namespace

TEST_F(SdlAudioDeviceTest, WithoutAnOutputItKeepsTimeSilently) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    stage::SdlAudioDevice device;
    EXPECT_TRUE(device.isSilent());
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("silently"), std::string::npos) << warnings_[0];

    std::string error;
    ASSERT_TRUE(device.load(wav_, &error)) << error;
    EXPECT_DOUBLE_EQ(device.getDuration(wav_), 0.5);
    ASSERT_TRUE(device.play(1, wav_, false, 1.0f));
    // Ten steps play 10/60 s, and the 100 steps while paused must add nothing. The next 19 bring
    // the total to 29/60 s, just short of 0.5 s; the single step after them reaches 30/60 s and
    // ends the sound.
    for (int i = 0; i < 10; ++i) device.update(1.0 / 60);
    device.pause(1);
    for (int i = 0; i < 100; ++i) device.update(1.0 / 60);
    device.resume(1);
    for (int i = 0; i < 19; ++i) device.update(1.0 / 60);
    EXPECT_TRUE(device.isActive(1));
    device.update(1.0 / 60);
    EXPECT_FALSE(device.isActive(1));
    EXPECT_FALSE(device.load(wav_ + ".missing", &error));
    // Still only the warning from construction: the failed load reports through its return value
    // and adds no warning.
    EXPECT_EQ(warnings_.size(), 1u);
}

TEST_F(SdlAudioDeviceTest, DecodesThroughTheMixerWhenAnOutputOpens) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    stage::SdlAudioDevice device;
    if (device.isSilent()) GTEST_SKIP() << "SDL has no dummy audio driver here";
    std::string error;
    ASSERT_TRUE(device.load(wav_, &error)) << error;
    EXPECT_NEAR(device.getDuration(wav_), 0.5, 1e-3); // resampled to the output rate, same length
    ASSERT_TRUE(device.play(7, wav_, true, 0.5f));
    EXPECT_TRUE(device.isActive(7));
    device.pause(7);
    EXPECT_TRUE(device.isActive(7)); // paused still counts
    device.stop(7);
    EXPECT_FALSE(device.isActive(7));
    EXPECT_FALSE(device.load(wav_ + ".missing", &error));
    EXPECT_FALSE(error.empty());
}
