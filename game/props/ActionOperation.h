#pragma once

#include <cstdint>
#include <functional>
#include <string>

/// One step of a tool's script. Level scripts fill the plain fields (type, names, sounds, flags,
/// rate) and hand the record by value to `ActionProp::addAction`, which installs the callbacks the
/// type needs. A copy duplicates every string and callback; nothing is shared between copies except
/// what a callback itself captured. An empty callback is skipped wherever it would run.
struct ActionOperation {
    /// Operation-type codes (`type`).
    enum OPERATION_TYPE : int32_t {
        TAP_PLAY = 0,        ///< touch plays the tool's "Action1" over the pet while it dances
        SWAP_ATTACHMENT = 1, ///< drag onto a numbered bone: its slot shows `attachmentName`
        PUT_ON_PLATE = 2,    ///< drag the picked item onto the plate
        APPLY_TO_BONE = 3,   ///< drag onto the single bone `boneName` + "1"
        RUB_OFF = 4,         ///< rub over bones 1 … 8: the matched slot fades out
        RUB_ON = 5,          ///< rub over bones 1 … 8: the matched slot fades in
        MINI_GAME = 6,       ///< touch opens the mini-game board in a popup
        PARTS_GAME = 7,      ///< touch opens the parts-assembly game in a popup
    };

    using Callback = std::function<void()>;

    /// Operation-type code; codes outside 0 … 7 stall the script at this step.
    int32_t type = TAP_PLAY;
    /// Base name of the target on the pet ("Thorn" tries "Thorn1", "Thorn2", ...).
    std::string boneName;
    /// By type: the attachment put into the matched slot (empty clears it); the pet animation played
    /// while the tool is touched (APPLY_TO_BONE, TAP_PLAY); the plate's final picture (PUT_ON_PLATE).
    std::string attachmentName;
    /// Last step only: pet slots `fadeSlotName` + "1" … "5" fade out over 0.5 s when the tool completes.
    std::string fadeSlotName;
    /// Last step only: pet animation played once on track 5 when the tool completes.
    std::string finishAnimation;
    /// Played once at volume 1 when the step ends.
    std::string endSound;
    /// Played once at volume 1 when the tool reaches its target (only with `playAction`).
    std::string reachSound;
    /// MINI_GAME: the board's kind (0 … 5).
    int32_t miniGameType = 3;
    /// On reaching the target: reach sound, `onReach`, snap onto the bone, then the tool's "Action2";
    /// the step ends when that completes. Without it the step ends at once (rubbing fades gradually).
    bool playAction = false;
    /// Run-time state: this step's "Action2" is playing and further contact is ignored.
    bool running = false;
    /// APPLY_TO_BONE: the pet eats the tool on reaching the mouth.
    bool isFood = false;
    /// When the step ends: sparkle and chime where the tool met its target.
    bool sparkleOnEnd = false;
    /// RUB_OFF / RUB_ON: speed factor of the per-frame fade.
    float rate = 1.0f;

    /// When the step becomes current by advancing from the previous one (never for the first step).
    Callback onStart;
    /// When the step ends, before the index advances.
    Callback onEnd;
    /// Whenever a finger goes down on the tool while this step is current.
    Callback onTouch;
    /// When the tool reaches its target bone (only with `playAction`).
    Callback onReach;
    /// When the finger that dragged the tool lifts while this step is current.
    Callback onRelease;
};
