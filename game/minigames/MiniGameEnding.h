#pragma once

#include "engine/base/Geometry.h"

namespace stage {
class Node;
}
namespace UICustom {
class PopupDelegates;
}

/// What every mini-game does when it is finished or something in it is: the sparkle burst and the
/// delayed close of the popup that hosts it.
namespace MiniGameEnding {

/// Seconds between the last cleared piece and the closing of the popup.
constexpr float CLOSE_DELAY = 1.0f;

/// The sparkle "res/particles/Sparkle.plist" at `position` of `game` (z-order 20, removed after
/// 1.5 s) with the chime and the punch at volume 0.7.
void playBurst(stage::Node* game, const stage::Vec2& position);

/// After CLOSE_DELAY, run on `game`: makes the popup in `*popup` dismissible and dismisses it at
/// once (its dismiss callback ends the step that opened the game). The popup is read when the delay
/// ends; a game without a popup only logs. `popup` must live as long as `game` (a field of it).
void closePopupLater(stage::Node* game, UICustom::PopupDelegates* const* popup);

} // namespace MiniGameEnding
