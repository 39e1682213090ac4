#pragma once

#include <functional>

namespace stage {
class Node;
}

namespace common {

/// Runs `action` when the Back key (Escape on a desktop, the back button on a phone) reaches `node`,
/// that is when no node in front of it used the key. The listener ends with the node. A null node
/// or an empty action adds nothing.
void onBackKey(stage::Node* node, std::function<void()> action);

} // namespace common
