#pragma once
#include "engine/scene/Node.h"

namespace stage {
class Node;
}

/// The pause button of the play scene. Touching it opens the pause popup over the running scene with
/// resume and home. The popup only takes the touches: the play scene's animations and timers go on
/// under it. Home counts the level as completed (the count never shrinks) and fades to level select
/// in 0.5 s; from then on the play layer (the button's parent) stands still, so none of its timers
/// can open another scene during the fade. Main thread only.
class InGameUI : public stage::Node {
  public:
    static InGameUI* create();
    /// The button: "res/UI/Pause.png" / "res/UI/PausePressed.png" at scale 0.75 in a menu at (0, 0).
    bool init() override;

    /// What the button does (and the Back and Space keys): click sound, popup added to the running scene.
    void openPause();
    /// The popup's home action: records `lvl` as completed when it is not below the saved count, then
    /// replaces the running scene with level select.
    static void goHome();
    /// The level being played counts as completed when it is not below the saved count (leaving it
    /// through home, or by closing the app).
    static void recordLevelLeft();

    /// Pauses `root` and every node under it.
    static void pauseTree(stage::Node* root);

    /// True while the pause popup of this button is open.
    bool popupOpen = false;
    /// Set once home was chosen: the play layer then stays paused until it is gone.
    bool leaving = false;

  protected:
    InGameUI() = default;
    template <class T, class... A> friend T* stage::createWithInit(A&&...);
};
