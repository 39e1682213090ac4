#pragma once

#include <string>

namespace stage {

/// The sound output the audio engine drives. Implementations: backend/sdl SdlAudioDevice (real sound)
/// and backend/headless HeadlessAudioDevice (silent, exact lengths on the game clock). The host picks one
/// and hands it to `AudioEngine::setDevice`.
///
/// What a device must provide: decoding and caching of sound files by full path, voices identified by the
/// engine's ids (the engine never reuses an id), per-voice stop, pause, resume and volume, whether a
/// voice still exists, and the clock step. All calls come from the main thread; ids the device does not
/// know are ignored. Paths are full paths (already resolved by FileUtils).
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;

    /// Short name for logs ("sdl", "headless", ...).
    virtual const char* name() const = 0;

    /// Decodes and caches a sound. Loading a cached path again is cheap and succeeds.
    /// On failure returns false and sets `*error` to the reason (not logged here).
    [[nodiscard]] virtual bool load(const std::string& fullPath, std::string* error) = 0;
    /// Drops a cached sound; voices playing it stop first.
    virtual void unload(const std::string& fullPath) = 0;
    virtual void unloadAll() = 0;
    /// Length of a loaded sound in seconds; negative when unknown or not loaded.
    virtual double getDuration(const std::string& fullPath) const = 0;

    /// Starts voice `id` of a loaded sound. `volume` is 0..1. Returns false when it cannot start.
    virtual bool play(int id, const std::string& fullPath, bool loop, float volume) = 0;
    virtual void stop(int id) = 0;
    virtual void stopAll() = 0;
    virtual void pause(int id) = 0;
    virtual void resume(int id) = 0;
    virtual void setVolume(int id, float volume) = 0;
    /// True while the voice exists, playing or paused; false once it ended by itself or was stopped.
    /// A looping voice never ends by itself.
    virtual bool isActive(int id) const = 0;
    /// Play position of a voice in seconds (0 when unknown); loops wrap.
    virtual double getCurrentTime(int id) const = 0;

    /// Advances the device by `dt` seconds of game time (called once per frame by AudioEngine::update).
    /// Devices that run on real time may ignore it.
    virtual void update(double dt) = 0;
    /// Stops everything, drops the cache and releases the output; the engine destroys the device next.
    virtual void shutdown() = 0;
};

} // namespace stage
