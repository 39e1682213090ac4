/*
 * Steps the actions of every live, unpaused target and lets callbacks add or remove actions
 * meanwhile. entries_ owns one record per target in the order they were added, and byTarget_
 * points into those records for lookup. While locked_ is non-zero, a removal only nulls a slot or
 * marks a record dead and sets dirty_; compact() does the erasing once the outermost update has
 * ended. Records sit behind unique_ptr, so an Entry pointer survives growth of entries_ during a
 * callback.
 */
#include "engine/time/ActionManager.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/time/Action.h"

#include <algorithm>

namespace stage {

struct ActionManager::Entry {
    // Not retained by the record, so removeTarget has to run before the node is freed.
    Node* target = nullptr;
    // Null slots are actions removed while the manager was stepping; compact() drops them.
    std::vector<Action*> actions;
    // Actions at this index and beyond were added during the current update and wait for the next.
    std::size_t stepLimit = 0;
    bool paused = false;
    // Set once the record is out of byTarget_ but still in entries_; a running update skips it
    // until compact() erases it.
    bool dead = false;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

// `paused` counts only when this call creates the record; an existing record keeps its own paused
// state.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        logError("ActionManager::addAction: %s", action ? "null target" : "null action");
        return;
    }
    // A target left set on the action does not prove that it runs, so the owner's list is searched
    // as well.
    if (Node* owner = action->getTarget(); owner && owner != target) {
        if (Entry* other = find(owner);
            other && std::find(other->actions.begin(), other->actions.end(), action) != other->actions.end()) {
            logError("ActionManager::addAction: the action already runs on node \"%s\"; run a clone() instead",
                     owner->getName().c_str());
            return;
        }
    }
    Entry* e = find(target);
    if (!e) {
        entries_.push_back(std::make_unique<Entry>());
        e = entries_.back().get();
        e->target = target;
        e->paused = paused;
        byTarget_[target] = e;
    }
    if (std::find(e->actions.begin(), e->actions.end(), action) != e->actions.end()) {
        logError("ActionManager::addAction: the action already runs on this node");
        return;
    }
    // The list holds its own reference, which dropAction gives back.
    action->retain();
    e->actions.push_back(action);
    action->startWithTarget(target);
}

// cancel() comes before stop(), and release() last because it may free the action. During an
// update the slot is nulled instead of erased, so the indices used by the stepping loop stay
// valid.
void ActionManager::dropAction(Entry& e, std::size_t index) {
    Action* a = e.actions[index];
    if (!a) return;
    a->cancel();
    a->stop();
    if (locked_) {
        e.actions[index] = nullptr;
        dirty_ = true;
    } else {
        e.actions.erase(e.actions.begin() + static_cast<std::ptrdiff_t>(index));
    }
    a->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* e = find(action->getTarget());
    if (!e) return;
    auto it = std::find(e->actions.begin(), e->actions.end(), action);
    if (it != e->actions.end()) dropAction(*e, static_cast<std::size_t>(it - e->actions.begin()));
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (std::size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i] && e->actions[i]->getTag() == tag) {
            dropAction(*e, i);
            return;
        }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e) return;
    // Walks backwards because an unlocked drop erases the slot and shifts the later ones down.
    for (std::size_t i = e->actions.size(); i-- > 0;)
        if (e->actions[i] && e->actions[i]->getTag() == tag) dropAction(*e, i);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (std::size_t i = e->actions.size(); i-- > 0;) dropAction(*e, i);
}

// Taking the record out of byTarget_ at once means that a later addAction for the same pointer
// gets a new record. dirty_ is set here because unlocked drops do not set it, and compact() would
// return early without it.
void ActionManager::removeTarget(Node* target) {
    Entry* e = find(target);
    if (!e) return;
    removeAllActionsFromTarget(target);
    e->dead = true;
    byTarget_.erase(target);
    dirty_ = true;
    if (!locked_) compact();
}

void ActionManager::removeAllActions() {
    // The targets are copied so that the removal loop does not iterate entries_ itself; one that
    // has lost its record by its turn is skipped by the lookup.
    std::vector<Node*> targets;
    for (auto& e : entries_)
        if (!e->dead) targets.push_back(e->target);
    for (Node* t : targets) removeAllActionsFromTarget(t);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* e = find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* e = find(target);
    if (!e) return 0;
    return static_cast<std::size_t>(std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a; }));
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t n = 0;
    for (auto& e : entries_)
        if (!e->dead) n += getNumberOfRunningActionsInTarget(e->target);
    return n;
}

// Does nothing for a target without a record, so pausing beforehand has no effect on actions added
// later.
void ActionManager::pauseTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = false;
}

// locked_ is a counter, so a nested update leaves compaction to the outer one.
void ActionManager::update(float dt) {
    ++locked_;
    // New targets and actions added by callbacks wait for the next frame, whichever target they are on:
    // the counts are all taken before anything steps.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) entries_[i]->stepLimit = entries_[i]->actions.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry* e = entries_[i].get();
        if (e->dead || e->paused) continue;
        // The target may be removed from the tree and released by one of its own actions.
        RefPtr<Node> keepTarget(e->target);
        // dead and paused are tested again before each action, so an action that removes or pauses
        // its target holds back the rest in this same frame.
        for (std::size_t j = 0; j < e->stepLimit && !e->dead && !e->paused; ++j) {
            Action* a = e->actions[j];
            if (!a) continue;
            // step() may drop this very action; the extra reference keeps it alive for the
            // isDone() call.
            RefPtr<Action> keep(a);
            a->step(dt);
            // A slot that no longer holds the action was already dropped during step() and must
            // not be dropped twice.
            if (e->actions[j] == a && a->isDone()) dropAction(*e, j);
        }
    }
    --locked_;
    if (!locked_) compact();
}

// Runs only while no update is in progress, since erasing a record would break the loop's pointer
// to it. Null slots go first so that an empty list really means no actions. An emptied record
// takes its paused flag with it.
void ActionManager::compact() {
    if (!dirty_) return;
    dirty_ = false;
    for (auto& e : entries_) std::erase(e->actions, nullptr);
    for (auto& e : entries_)
        if (!e->dead && e->actions.empty()) {
            byTarget_.erase(e->target);
            e->dead = true;
        }
    std::erase_if(entries_, [](const auto& e) { return e->dead; });
}

} // namespace stage
