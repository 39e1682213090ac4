/*
 * Ties a keyboard listener to a node and turns presses of the Back key into calls of the given
 * action.
 */
#include "game/ui/BackKey.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/scene/Node.h"

namespace common {

void onBackKey(stage::Node* node, std::function<void()> action) {
    if (!node || !action) return;
    auto* listener = stage::EventListenerKeyboard::create();
    listener->onKeyPressed = [action = std::move(action)](const stage::EventKeyboard& e) {
        // Returning false leaves other keys to the listeners behind; true marks Back as used.
        if (e.key != stage::KeyCode::Back) return false;
        action();
        return true;
    };
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

} // namespace common
