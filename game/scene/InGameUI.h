#pragma once
#include "engine/scene/Node.h"

namespace stage {
class Node;
}

/// The pause button of the play scene. Touching it opens the pause popup over the running scene with
/// resume and home. While the popup shows, the play layer (the button's parent) and everything under
/// it are paused: actions, timers, per-frame updates and listeners stand still, and they go on from
/// where they stood when the popup closes (not when home was chosen). Home counts the level as completed (the count never
/// shrinks) and fades to level select in 0.5 s. Main thread only.
class InGameUI : public stage::Node {
public:
    static InGameUI* create();
    /// The button: "res/UI/Pause.png" / "res/UI/PausePressed.png" at scale 0.75 in a menu at (0, 0).
    bool init() override;

    /// What the button does: click sound, popup added to the running scene, play layer paused.
    void openPause();
    /// The popup's home action: records `lvl` as completed when it is not below the saved count, then
    /// replaces the running scene with level select.
    static void goHome();

    /// Pauses `root` and every node under it; `resumeTree` undoes it. Nodes added in between are left
    /// as they are.
    static void pauseTree(stage::Node* root);
    static void resumeTree(stage::Node* root);

    /// True while the pause popup of this button is open.
    bool paused = false;
    /// Set once home was chosen: the play layer then stays paused until it is gone.
    bool leaving = false;

protected:
    InGameUI() = default;
    template <class T, class... A> friend T* stage::createWithInit(A&&...);
};
