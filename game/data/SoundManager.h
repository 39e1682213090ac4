#pragma once

#include <string>

/// The one gate the game plays sound through. Holds the two user switches (effects, background
/// music), mirrors them in the settings store under "sound" and "music" (default true), drops effects
/// while effects are off and keeps at most one background-music track playing.
///
/// Audio ids are the engine's (AudioEngine); 0 means "nothing was started". Main thread only.
class SoundManager {
  public:
    /// The singleton, made on first use: reads both switches from the store and writes them back,
    /// so a fresh installation gets "sound" = true and "music" = true. Never destroyed.
    static SoundManager* getInstance();

    bool init();

    /// Stores the switch. Effects already playing go on.
    void setAllowSound(bool allow);
    /// Stores the switch and stops the current music whatever the new value; the caller restarts
    /// the music when switching it on.
    void setAllowMusic(bool allow);

    /// Plays an effect (content name) once or looping at `volume` 0..1. Returns the audio id, or 0
    /// without playing while effects are off. A missing file plays nothing (the engine's invalid id).
    int playSound(const std::string& path, bool loop = false, float volume = 1.0f);
    /// Stops the current music, then starts `path`. While music is off: plays nothing, returns 0 and
    /// keeps the remembered id.
    int playBgMusic(const std::string& path, bool loop = true, float volume = 1.0f);
    void stopBgMusic();
    void pauseBgMusic();
    /// Resumes the music only if the engine reports it paused.
    void resumeBgMusic();

    /// Id of the current (or last) music; 0 before any music started.
    static int getBgMusicId();

    /// Effects on / music on. Read freely; change them through the setters so the store follows.
    bool allowSound = true;
    bool allowMusic = true;

  private:
    SoundManager() = default;
};
