#pragma once

#include "game/data/SettingsKeys.h"

/// The two play options beside the sound switches, kept in the settings store and read where they
/// act: tap-to-place ("OneTapPlay": every drag can also be played by a tap on the tool and a tap on
/// the place) and calm mode ("CalmMode": no full-screen particles, no looping menu decorations,
/// fades instead of fly-ins). Both are off when absent, so the game plays as designed until a player
/// switches them on. Stateless apart from the host's run-only switches. Main thread only.
class PlayOptions {
  public:
    static constexpr const char* ONE_TAP_KEY = SETTINGSKEY::ONE_TAP_PLAY;
    static constexpr const char* CALM_KEY = SETTINGSKEY::CALM_MODE;

    /// Stored choice, or on for this run when the host switched it on.
    static bool oneTapPlay();
    static bool calmMode();
    /// Stores the choice (the store writes it to disk); switching off also ends a host's run-only on.
    static void setOneTapPlay(bool on);
    static void setCalmMode(bool on);
    /// The host's flags: an option given here is on for the rest of the run without being stored,
    /// so a flag never changes what the player saved. False leaves the stored choice in charge.
    static void switchOnForRun(bool oneTap, bool calm);
};
