#pragma once

#include "engine/base/Vector.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"

#include <functional>
#include <string>
#include <vector>

namespace stage {

class Node;
class Touch;

/// Delivers touches, keys and custom events to listeners, in priority order:
/// fixed priorities < 0 (ascending), then listeners bound to nodes (front-most drawn node first, i.e. the
/// reverse of the order the running scene is visited in), then fixed priorities > 0. Equal priorities
/// go in the order they were added.
///
/// Listeners are retained while registered. Adding or removing listeners, and adding or removing nodes,
/// from inside a handler is safe: removed or paused listeners get nothing more, even from the event
/// being delivered; listeners added during a dispatch hear the next event.
class EventDispatcher {
  public:
    enum class TouchPhase { Began, Moved, Ended, Cancelled };

    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// Binds `listener` to `node`. Paused until the node is running. Ignored (error log) when either is
    /// null or the listener is already registered.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// `priority` must not be 0 (0 is the scene-graph band); ignored with an error log.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    /// A custom-event listener bound to `node`; returns it (not retained for the caller).
    EventListenerCustom* addCustomEventListener(const std::string& eventName, EventListenerCustom::Callback callback,
                                                Node* node);
    /// Same, with fixed priority 1: lives until removed. Prefer the node-bound form.
    EventListenerCustom* addCustomEventListener(const std::string& eventName, EventListenerCustom::Callback callback);

    void removeEventListener(EventListener* listener);
    /// Removes the listeners bound to `node` (and, when `recursive`, to its descendants).
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    /// Calls every listener of `eventName`.
    void dispatchCustomEvent(const std::string& eventName);
    /// Delivers one phase of `touches` (began: offered to listeners until claimed by a swallower;
    /// other phases: only to the listeners that claimed each touch).
    void dispatchTouches(TouchPhase phase, const std::vector<Touch*>& touches);
    /// Offers a key to the keyboard listeners until one uses it; true when one did. Blocked, like
    /// touches, while touches are blocked.
    bool dispatchKey(const EventKeyboard& event);

    /// A disabled dispatcher delivers nothing (touches during scene transitions). Default enabled.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// Blocks touches only; custom events still flow. The director sets it during transitions.
    void setTouchBlocked(bool blocked) { touchBlocked_ = blocked; }
    bool isTouchBlocked() const { return touchBlocked_; }

    /// Registered listeners (including paused ones; not those waiting to be added).
    std::size_t getListenerCount() const;

    /// Where scene-graph priority comes from: the root whose visit order ranks bound listeners.
    /// The director sets it to the running scene; null ranks all bound listeners in order of adding.
    void setSceneRoot(Node* root) { root_ = root; }

  private:
    void add(EventListener* listener);
    void unregister(EventListener* listener);
    Vector<EventListener*> ordered(EventListener::Kind kind, const std::string* name);
    bool isLive(const EventListener* listener) const;
    void forEachTarget(Node* node, bool recursive, const std::function<void(EventListener*)>& fn);
    void flushPending();

    Vector<EventListener*> listeners_;
    Vector<EventListener*> pending_;
    Node* root_ = nullptr;
    int dispatching_ = 0;
    bool enabled_ = true;
    bool touchBlocked_ = false;
    unsigned long long serial_ = 0;
};

} // namespace stage
