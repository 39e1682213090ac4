#pragma once

#include "engine/base/Ref.h"

namespace stage {

class Node;

/// Base of everything the event dispatcher delivers to. A listener is registered once, either bound
/// to a node (scene-graph priority: front-most drawn node first; paused while the node is off the tree,
/// removed when the node is cleaned up or destroyed) or with a fixed priority (lower first, before
/// scene-graph listeners when negative, after them when positive).
class EventListener : public Ref {
  public:
    enum class Kind { TouchOneByOne, Custom, Keyboard };
    Kind getKind() const { return kind_; }

    /// A disabled listener receives nothing. Default enabled.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isPaused() const { return paused_; }
    /// True while added to a dispatcher.
    bool isRegistered() const { return registered_; }
    /// The node it is bound to (null for fixed priority). Not retained.
    Node* getAssociatedNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }

  protected:
    explicit EventListener(Kind kind) : kind_(kind) {}

  private:
    friend class EventDispatcher;
    Kind kind_;
    bool enabled_ = true;
    bool paused_ = false;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    unsigned long long serial_ = 0;
};

} // namespace stage
