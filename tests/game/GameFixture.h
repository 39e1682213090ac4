#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stage {
class HeadlessAudioDevice;
}

/// A clean world for one game test: an empty data folder for the settings store, a content folder,
/// a headless audio device, a reset director with a view of `frame` pixels, and captured log lines.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Makes the director's view a fresh one of this frame size.
    void setFrame(stage::Size frame);
    /// Writes a file under the content folder (folders made as needed).
    void writeContent(const std::string& name, const std::string& data);
    /// Writes a silent 8 kHz mono WAV of `seconds` under the content folder.
    void writeSound(const std::string& name, double seconds);
    /// Runs `frames` director frames of 1/60 s, advancing audio too.
    void step(int frames);
    /// Debug log lines seen so far.
    bool logged(const std::string& line) const;

    std::string root_;
    std::string dataDir_;
    std::string contentDir_;
    stage::HeadlessAudioDevice* audio_ = nullptr;
    std::vector<std::string> lines_;
    stage::LogSink previousSink_;
};
