#pragma once

#include "engine/services/AudioDevice.h"

#include <map>
#include <memory>
#include <string>

namespace stage {

/// Real sound through the SDL mixer (MP3, OGG, WAV; sounds are decoded whole on load).
/// If no output can be opened (no sound card, CI) it warns once and goes on silently, timing voices on
/// the game clock from the files' true lengths so the game behaves the same.
class SdlAudioDevice : public AudioDevice {
  public:
    /// Opens the output now (44.1 kHz stereo). Never fails; see `isSilent()`.
    SdlAudioDevice();
    ~SdlAudioDevice() override;

    /// True when no output could be opened and the device only keeps time.
    bool isSilent() const;

    const char* name() const override { return "sdl"; }
    [[nodiscard]] bool load(const std::string& fullPath, std::string* error) override;
    void unload(const std::string& fullPath) override;
    void unloadAll() override;
    double getDuration(const std::string& fullPath) const override;
    bool play(int id, const std::string& fullPath, bool loop, float volume) override;
    void stop(int id) override;
    void stopAll() override;
    void pause(int id) override;
    void resume(int id) override;
    void setVolume(int id, float volume) override;
    bool isActive(int id) const override;
    double getCurrentTime(int id) const override;
    void update(double dt) override;
    void shutdown() override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace stage
