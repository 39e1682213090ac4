#pragma once

#include "engine/services/AudioDevice.h"
#include "engine/services/PlaybackClock.h"

#include <map>
#include <string>
#include <vector>

namespace stage {

/// Silent audio for headless runs and tests. Each sound lasts its true decoded length (read from the
/// file's headers, see AudioFileInfo) on the game clock advanced by `update(dt)`: paused time does not
/// count and looping sounds never end, so "is it still playing" is exact and repeatable.
/// Every play, stop, pause and resume is kept in `events()`.
class HeadlessAudioDevice : public AudioDevice {
  public:
    struct Event {
        enum class Kind { Play, Stop, Pause, Resume, End };
        Kind kind;
        int id;
        std::string path;  ///< full path of the sound
        bool loop = false; ///< Play only
        float volume = 1;  ///< Play only
        double time = 0;   ///< game-clock seconds since the device was made
    };

    const char* name() const override { return "headless"; }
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

    /// Everything that happened, in order. `End` marks a sound that ran out by itself.
    const std::vector<Event>& events() const { return events_; }
    void clearEvents() { events_.clear(); }
    /// Game-clock seconds so far.
    double now() const { return now_; }
    /// Ids playing or paused right now, ascending.
    std::vector<int> activeIds() const;

  private:
    struct Voice {
        std::string path;
        float volume = 1;
    };
    void record(Event::Kind kind, int id, const std::string& path, bool loop = false, float volume = 1);

    PlaybackClock clock_;
    std::map<std::string, double> lengths_;
    std::map<int, Voice> voices_;
    std::vector<Event> events_;
    double now_ = 0;
};

} // namespace stage
