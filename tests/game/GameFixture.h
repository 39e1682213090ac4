#pragma once

#include "support/LogCapture.h"
#include "support/SoundRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

/// A clean world for one game test: an empty data folder for the settings store, a content folder,
/// a headless audio device, an empty host bridge, and captured log lines.
class GameFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes a file under the content folder (folders made as needed).
    void writeContent(const std::string& name, const std::string& data);
    /// Writes a silent 8 kHz mono WAV of `seconds` under the content folder.
    void writeSound(const std::string& name, double seconds);
    /// True if a log line (any level) equals `line`.
    bool logged(const std::string& line) const;

    std::string root_;
    std::string dataDir_;
    std::string contentDir_;
    std::unique_ptr<support::SoundRecorder> sounds_;
    stage::HeadlessAudioDevice* audio_ = nullptr; ///< the recorder's device
    std::unique_ptr<support::LogCapture> log_;
};
