#pragma once

#include "backend/headless/HeadlessAudioDevice.h"

#include <string>
#include <vector>

namespace support {

/// Installs a silent headless audio device in the audio engine while it lives (sounds last their true
/// length on the game clock the director advances) and answers what was played. Ends the audio engine
/// when destroyed. Paths in the answers are the full paths the engine resolved.
class SoundRecorder {
  public:
    SoundRecorder();
    ~SoundRecorder();
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    stage::HeadlessAudioDevice& device() { return *device_; }
    /// Full paths of every sound started, in order.
    std::vector<std::string> played() const;
    /// How many plays had a path ending with `name` (e.g. "res/Sounds/buttonClick.mp3").
    int timesPlayed(const std::string& name) const;
    /// True while a sound whose path ends with `name` is playing or paused.
    bool isActive(const std::string& name) const;

    /// Writes a silent 8 kHz, 16-bit mono WAV file of `seconds` (folders made as needed).
    static bool writeSilentWav(const std::string& path, double seconds);

  private:
    stage::HeadlessAudioDevice* device_ = nullptr;
};

} // namespace support
