#pragma once

namespace stage {

/// The keys the game reacts to, as the device reports them. `Back` is Escape on a desktop and the
/// system back button on a phone; Return and the keypad's Enter are both `Enter`.
enum class KeyCode { Unknown, Back, Enter, Space, Tab, Left, Right, Up, Down };

/// One key press or release as its listeners see it. `shift` is set while a Shift key is held.
struct EventKeyboard {
    KeyCode key = KeyCode::Unknown;
    bool pressed = true;
    bool shift = false;
};

} // namespace stage
