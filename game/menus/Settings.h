#pragma once

#include "engine/scene/Node.h"

namespace stage {
class Menu;
class Sprite;
} // namespace stage

/// The options control of the home scene: an options button that opens and closes a panel with two
/// toggles, music and sound effects. The choices are the settings-store keys "music" and "sound",
/// written through the sound manager, so they survive restarts. The panel starts closed; while it is
/// closed its toggles take no touches. Main thread only.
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

    /// The panel picture ("res/UI/optionsBg.png"); hidden while closed.
    stage::Sprite* background = nullptr;
    bool open = false;
    /// Holds the music toggle, then the sound toggle; child of `background`.
    stage::Menu* toggleMenu = nullptr;

protected:
    Settings() = default;
    template <class T, class... A> friend T* stage::createWithInit(A&&...);
};
