#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace stage {

class AudioDevice;

/// Plays sounds by file name, through the device the host set. All functions are static and main-thread only.
///
/// Ids start at 1 and are never reused in a run. A sound that cannot be loaded makes `play2d` return
/// `INVALID_AUDIO_ID` (-1) and is logged once per file. Calls with an unknown, finished or stopped id
/// (including 0 and -1) do nothing. A sound that ends by itself is forgotten at the next `update`
/// or query, after which its state is ERROR.
/// Without a device (none set, or after `end()`), nothing plays: `play2d` logs once and returns -1.
///
/// What stays loaded and for how long: sounds loaded by `preload` stay until `uncache`; sounds loaded
/// by `play2d` alone stay while they play and for one more scene after their last play (see
/// `releaseUnused`), so what the next scene plays again is not read twice.
class AudioEngine {
  public:
    enum class AudioState { ERROR = -1, INITIALIZING = 0, PLAYING = 1, PAUSED = 2 };

    static constexpr int INVALID_AUDIO_ID = -1;
    static constexpr float TIME_UNKNOWN = -1.0f;

    /// Installs the output device (the host does this once at start-up; tests install a headless one).
    /// Replacing a device stops everything on the old one and forgets every id.
    static void setDevice(std::unique_ptr<AudioDevice> device);
    /// The current device, or null. Not owned by the caller.
    static AudioDevice* getDevice();

    /// Loads a sound into the cache ahead of its first play. `callback(success)` runs before this returns.
    static void preload(const std::string& filePath, const std::function<void(bool)>& callback = nullptr);
    /// Plays a sound file (content name, resolved by FileUtils). `volume` is clamped to 0..1.
    /// Returns the new id, or INVALID_AUDIO_ID.
    static int play2d(const std::string& filePath, bool loop = false, float volume = 1.0f);

    static void stop(int audioId);
    static void stopAll();
    static void pause(int audioId);
    /// Pauses every sound that is playing and remembers which ones it paused.
    static void pauseAll();
    static void resume(int audioId);
    /// Resumes the sounds that `pauseAll` paused (and that are still paused); a sound paused on its own
    /// stays paused, so going to the background and back restarts exactly what was playing.
    static void resumeAll();

    /// Live ids that are playing (not paused), ascending.
    static std::vector<int> getPlayingIds();
    /// PLAYING or PAUSED for a live id; ERROR for ids that ended, were stopped or never existed.
    static AudioState getState(int audioId);
    static void setVolume(int audioId, float volume);
    /// 0..1; 0 for an unknown id.
    static float getVolume(int audioId);
    static bool isLoop(int audioId);
    /// Length of the id's sound in seconds, or TIME_UNKNOWN.
    static float getDuration(int audioId);
    /// Play position of the id in seconds, or TIME_UNKNOWN.
    static float getCurrentTime(int audioId);
    /// The content name an id was started with ("" for an unknown id).
    static std::string getFilePath(int audioId);

    /// Drops a cached sound; its playing ids stop.
    static void uncache(const std::string& filePath);
    static void uncacheAll();
    /// Unloads the sounds that were not preloaded, are not playing and were not played since the
    /// previous call. The director calls it once the scene it replaced is gone.
    static void releaseUnused();

    /// The clock step: advances the device by `dt` seconds of game time and forgets sounds that ended.
    /// The director or host calls it once per frame.
    static void update(float dt);

    /// Shuts the device down and destroys it; every id is forgotten. A later `setDevice` starts again.
    static void end();
};

} // namespace stage
