#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace stage {

class Action;
class Node;

/// Runs actions on their targets, once per frame (the director schedules it before every other update).
/// Retains each action while it runs and its target while that target's actions step. Adding and removing
/// actions from inside an action's callback is safe: a removed action does not step again, an added one
/// steps from the next frame.
class ActionManager {
  public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts `action` on `target` (both non-null). A paused target keeps it waiting. An action that
    /// already runs (on this or another node) is refused with an error log.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    /// Removes the first action of `target` with that tag.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    /// Forgets `target` entirely (its actions and paused state); Node calls it when destroyed.
    void removeTarget(Node* target);
    void removeAllActions();

    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    /// Steps every action of every unpaused target by `dt` seconds, in the order they were added.
    void update(float dt);

  private:
    struct Entry;
    Entry* find(const Node* target) const;
    void dropAction(Entry& entry, std::size_t index);
    void compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<const Node*, Entry*> byTarget_;
    int locked_ = 0;
    bool dirty_ = false;
};

} // namespace stage
