#pragma once

#include "engine/scene/Node.h"

#include <functional>

namespace stage {
class Menu;
class Sprite;
} // namespace stage

/// The options control of the home scene: an options button that opens and closes a panel with two
/// toggles, music and sound effects, and under them a second row of the same panel with the two play
/// options, tap-to-place and calm mode. The choices are the settings-store keys "music" and "sound",
/// written through the sound manager, and "OneTapPlay" and "CalmMode" (PlayOptions), so they survive
/// restarts. A toggle that is off shows its picture darkened and struck through. The panel starts
/// closed; while it is closed its toggles take no touches. Main thread only.
class Settings : public stage::Node {
  public:
    static Settings* create();
    /// Builds the button, the hidden panel and the toggles, showing the stored choices (an absent
    /// key counts as on). Always true once the node itself initialised.
    bool init() override;

    /// Opens or closes the panel, then clicks.
    void optionButtonCallback(stage::Ref* sender);
    /// Clicks, then switches the music off (stopping it) or on (starting the menu music).
    void MusicToggleCallback(stage::Ref* sender);
    /// Switches sound effects, then clicks (heard only when they were switched on).
    void SoundToggleCallback(stage::Ref* sender);
    /// Clicks, then switches tap-to-place.
    void OneTapToggleCallback(stage::Ref* sender);
    /// Clicks, switches calm mode, then tells `onCalmChanged`.
    void CalmToggleCallback(stage::Ref* sender);

    /// The panel picture ("res/UI/optionsBg.png"); hidden while closed.
    stage::Sprite* background = nullptr;
    bool open = false;
    /// Holds the music toggle, then the sound toggle; child of `background`.
    stage::Menu* toggleMenu = nullptr;
    /// The second row: the same panel picture right under `background`, and a child of it.
    stage::Sprite* playBackground = nullptr;
    /// Holds the tap-to-place toggle, then the calm-mode toggle; child of `playBackground`.
    stage::Menu* playMenu = nullptr;
    /// Run with the new value when the player switches calm mode (the home scene calms itself at once).
    std::function<void(bool calm)> onCalmChanged;

  protected:
    Settings() = default;
    template <class T, class... A> friend T* stage::createWithInit(A&&...);
};
