/*
 * Keeps the registered listeners and delivers custom events, keys and touches to them. A dispatch
 * takes a sorted snapshot from ordered() and tests each listener again with isLive() just before
 * calling it, since an earlier handler may have removed, disabled or paused it. dispatching_
 * counts nested dispatches: while it is above zero, removal only marks a listener and new ones
 * wait in pending_, until the outermost dispatch settles both in flushPending(). Touches add one
 * more piece of state, the ids claimed at began, which decide who hears the later phases.
 */
#include "engine/events/EventDispatcher.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/events/Touch.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace stage {

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

void EventDispatcher::add(EventListener* listener) {
    listener->registered_ = true;
    // A fresh serial on every add puts a listener that was removed and added again behind its
    // equals in priority, even when it kept its old slot in listeners_.
    listener->serial_ = ++serial_;
    // A listener added mid-dispatch hears the next event, not the one being delivered. One removed and
    // added again within a dispatch is still in the list; a second entry would make it hear twice.
    if (!dispatching_) listeners_.pushBack(listener);
    else if (!listeners_.contains(listener) && !pending_.contains(listener)) pending_.pushBack(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        logError("EventDispatcher: scene-graph listener needs a listener and a node");
        return;
    }
    if (listener->registered_) {
        logError("EventDispatcher: listener is already registered");
        return;
    }
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    // Reflects the node at this moment only; later changes come through
    // pauseEventListenersForTarget() and resumeEventListenersForTarget().
    listener->paused_ = !node->isRunning();
    add(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) {
        logError("EventDispatcher: null listener");
        return;
    }
    if (priority == 0) {
        logError("EventDispatcher: fixed priority 0 is reserved for scene-graph listeners");
        return;
    }
    if (listener->registered_) {
        logError("EventDispatcher: listener is already registered");
        return;
    }
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    // A reused listener may still be paused from an earlier node. Without a node forEachTarget()
    // cannot reach it, so a leftover pause would never be lifted.
    listener->paused_ = false;
    add(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             EventListenerCustom::Callback callback, Node* node) {
    auto* l = EventListenerCustom::create(eventName, std::move(callback));
    addEventListenerWithSceneGraphPriority(l, node);
    return l;
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             EventListenerCustom::Callback callback) {
    auto* l = EventListenerCustom::create(eventName, std::move(callback));
    addEventListenerWithFixedPriority(l, 1);
    return l;
}

void EventDispatcher::unregister(EventListener* listener) {
    if (!listener->registered_) return;
    listener->registered_ = false;
    listener->node_ = nullptr;
    // Claims end with the registration, so a listener added again does not get the rest of a touch
    // it claimed before.
    if (listener->kind_ == EventListener::Kind::TouchOneByOne)
        static_cast<EventListenerTouchOneByOne*>(listener)->claimed_.clear();
    if (dispatching_) return; // dropped by flushPending()
    // The list may hold the last reference; this one keeps the object alive until both erases are
    // done.
    RefPtr<EventListener> keep(listener);
    listeners_.eraseObject(listener);
    pending_.eraseObject(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener) unregister(listener);
}

// Collects the matches first and calls fn afterwards, because unregister() may erase from the very
// lists being scanned. pending_ is scanned too, so a listener added earlier in the same dispatch
// can be removed or paused before it hears anything.
void EventDispatcher::forEachTarget(Node* node, bool recursive, const std::function<void(EventListener*)>& fn) {
    if (!node) return;
    std::unordered_set<const Node*> nodes{node};
    if (recursive) {
        std::vector<const Node*> stack{node};
        while (!stack.empty()) {
            const Node* n = stack.back();
            stack.pop_back();
            for (Node* c : n->getChildren()) {
                nodes.insert(c);
                stack.push_back(c);
            }
        }
    }
    std::vector<EventListener*> hits;
    for (const auto* list : {&listeners_, &pending_})
        for (EventListener* l : *list)
            if (l->registered_ && l->node_ && nodes.count(l->node_)) hits.push_back(l);
    for (EventListener* l : hits) fn(l);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    forEachTarget(node, recursive, [this](EventListener* l) { unregister(l); });
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    std::vector<EventListener*> hits;
    for (const auto* list : {&listeners_, &pending_})
        for (EventListener* l : *list)
            if (l->kind_ == EventListener::Kind::Custom && static_cast<EventListenerCustom*>(l)->name_ == eventName)
                hits.push_back(l);
    for (EventListener* l : hits) unregister(l);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> all(listeners_.begin(), listeners_.end());
    all.insert(all.end(), pending_.begin(), pending_.end());
    for (EventListener* l : all) unregister(l);
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    forEachTarget(node, recursive, [](EventListener* l) { l->paused_ = true; });
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    forEachTarget(node, recursive, [](EventListener* l) { l->paused_ = false; });
}

bool EventDispatcher::isLive(const EventListener* l) const { return l->registered_ && l->enabled_ && !l->paused_; }

// Listeners removed during a dispatch stay in listeners_ until flushPending(), so the plain list
// size could be too high.
std::size_t EventDispatcher::getListenerCount() const {
    return static_cast<std::size_t>(
        std::count_if(listeners_.begin(), listeners_.end(), [](const EventListener* l) { return l->registered_; }));
}

// Splits the live listeners of one kind into three bands, sorts each and joins them. A non-null
// name requires Kind::Custom, because it leads to the cast below. Listeners in pending_ are left
// out, even for an event dispatched from inside a handler.
Vector<EventListener*> EventDispatcher::ordered(EventListener::Kind kind, const std::string* name) {
    std::vector<EventListener*> fixedLow, bound, fixedHigh;
    for (EventListener* l : listeners_) {
        if (!isLive(l) || l->kind_ != kind) continue;
        if (name && static_cast<EventListenerCustom*>(l)->name_ != *name) continue;
        if (l->node_) bound.push_back(l);
        else (l->fixedPriority_ < 0 ? fixedLow : fixedHigh).push_back(l);
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->fixedPriority_ != b->fixedPriority_ ? a->fixedPriority_ < b->fixedPriority_ : a->serial_ < b->serial_;
    };
    std::sort(fixedLow.begin(), fixedLow.end(), byPriority);
    std::sort(fixedHigh.begin(), fixedHigh.end(), byPriority);

    if (bound.size() > 1) {
        // Rank the bound nodes by visit order (children below zero, the node, the rest); the node drawn
        // last is in front and hears first. Nodes outside the running tree come last.
        std::unordered_map<const Node*, long> rank;
        // -1 marks a node the walk has not reached. Real ranks start at 0, so the descending sort
        // puts such nodes last; with no root all of them tie and serial_ decides.
        for (EventListener* l : bound) rank.emplace(l->node_, -1);
        long next = 0;
        if (root_) {
            std::vector<std::pair<Node*, bool>> stack{{root_, false}};
            while (!stack.empty()) {
                // Each node is popped twice: first to expand it, then with selfDone set to take
                // its rank, after its children below zero. Example: the root has A at z -1 and B
                // at z 0, all three bound. A gets 0, the root 1 and B 2, so B hears first, then
                // the root, then A.
                auto [n, selfDone] = stack.back();
                stack.pop_back();
                if (selfDone) {
                    if (auto it = rank.find(n); it != rank.end()) it->second = next++;
                    continue;
                }
                // The split below counts only the leading children with negative z, so they must
                // be in order first.
                n->sortAllChildren();
                const auto& kids = n->getChildren().raw();
                // Pushed in reverse so they pop in visit order.
                std::size_t firstNonNegative = 0;
                while (firstNonNegative < kids.size() && kids[firstNonNegative]->getLocalZOrder() < 0)
                    ++firstNonNegative;
                for (std::size_t i = kids.size(); i-- > firstNonNegative;) stack.push_back({kids[i], false});
                stack.push_back({n, true});
                for (std::size_t i = firstNonNegative; i-- > 0;) stack.push_back({kids[i], false});
            }
        }
        std::stable_sort(bound.begin(), bound.end(), [&rank](const EventListener* a, const EventListener* b) {
            long ra = rank[a->node_], rb = rank[b->node_];
            if (ra != rb) return ra > rb;
            return a->serial_ < b->serial_;
        });
    }

    Vector<EventListener*> out;
    for (auto* list : {&fixedLow, &bound, &fixedHigh})
        for (EventListener* l : *list) out.pushBack(l);
    return out;
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName) {
    if (!enabled_) return;
    ++dispatching_;
    Vector<EventListener*> list = ordered(EventListener::Kind::Custom, &eventName);
    EventCustom event(eventName);
    for (EventListener* l : list) {
        if (!isLive(l)) continue;
        auto* c = static_cast<EventListenerCustom*>(l);
        if (c->callback_) c->callback_(event);
    }
    --dispatching_;
    // After a nested dispatch the count is still above zero, so a listener added by an outer
    // handler keeps waiting until the outer event is finished.
    if (!dispatching_) flushPending();
}

bool EventDispatcher::dispatchKey(const EventKeyboard& event) {
    if (!enabled_ || touchBlocked_) return false;
    ++dispatching_;
    Vector<EventListener*> list = ordered(EventListener::Kind::Keyboard, nullptr);
    bool used = false;
    for (EventListener* l : list) {
        if (!isLive(l)) continue;
        auto* k = static_cast<EventListenerKeyboard*>(l);
        // No claim links a press to its release: each is offered from the front again, and the two
        // may be used by different listeners.
        const EventListenerKeyboard::Callback& callback = event.pressed ? k->onKeyPressed : k->onKeyReleased;
        if (callback && callback(event)) {
            used = true;
            break;
        }
    }
    --dispatching_;
    if (!dispatching_) flushPending();
    return used;
}

void EventDispatcher::dispatchTouches(TouchPhase phase, const std::vector<Touch*>& touches) {
    if (!enabled_ || touchBlocked_) return;
    ++dispatching_;
    // One snapshot serves all touches of this call; changes made by the handlers of an earlier
    // touch show up through isLive() only.
    Vector<EventListener*> list = ordered(EventListener::Kind::TouchOneByOne, nullptr);
    for (Touch* touch : touches) {
        if (!touch) continue;
        RefPtr<Touch> keepTouch(touch);
        int id = touch->getId();
        for (EventListener* l : list) {
            auto* t = static_cast<EventListenerTouchOneByOne*>(l);
            if (phase == TouchPhase::Began) {
                if (!isLive(t) || !t->onTouchBegan) continue;
                bool claimed = t->onTouchBegan(touch);
                // The handler may have removed its own listener; then it keeps nothing.
                if (claimed && t->registered_) {
                    if (std::find(t->claimed_.begin(), t->claimed_.end(), id) == t->claimed_.end())
                        t->claimed_.push_back(id);
                }
                // Does not depend on registered_: a swallowing listener that removed itself in its
                // handler still hides the touch from those behind it.
                if (claimed && t->swallow_) break;
                continue;
            }
            // After began the claim alone decides, and swallowing plays no part. If a plain
            // listener claims touch 0 and a swallower behind it does too, both get its moves.
            auto it = std::find(t->claimed_.begin(), t->claimed_.end(), id);
            if (it == t->claimed_.end()) continue;
            // Erased before the callback, which may unregister the listener and clear claimed_,
            // making the iterator invalid. Coming before the isLive() test, it also takes the id
            // from a claimer that hears nothing.
            if (phase != TouchPhase::Moved) t->claimed_.erase(it);
            if (!isLive(t)) continue;
            switch (phase) {
            case TouchPhase::Moved:
                if (t->onTouchMoved) t->onTouchMoved(touch);
                break;
            case TouchPhase::Ended:
                if (t->onTouchEnded) t->onTouchEnded(touch);
                break;
            case TouchPhase::Cancelled:
                if (t->onTouchCancelled) t->onTouchCancelled(touch);
                break;
            case TouchPhase::Began:
                break;
            }
        }
        // A claimer that was paused (its node off the tree) heard nothing, but must not keep the id.
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
            // Scans listeners_ because the snapshot lacks those already paused or disabled when it
            // was built. Touch ids are reused, so a leftover claim would attach to a later finger.
            for (EventListener* l : listeners_)
                if (l->kind_ == EventListener::Kind::TouchOneByOne)
                    std::erase(static_cast<EventListenerTouchOneByOne*>(l)->claimed_, id);
        }
    }
    --dispatching_;
    if (!dispatching_) flushPending();
}

void EventDispatcher::flushPending() {
    Vector<EventListener*> kept;
    for (EventListener* l : listeners_)
        if (l->registered_) kept.pushBack(l);
    for (EventListener* l : pending_)
        if (l->registered_) kept.pushBack(l);
    pending_.clear();
    // kept now holds the old list and releases it at the end of the function, when listeners_ is
    // already rebuilt.
    listeners_.swap(kept);
}

} // namespace stage
