#pragma once

#include "engine/base/Ref.h"

namespace stage {

class Node;

/// Something that changes a node over time. Actions are made by `create()` (autoreleased) and started
/// with `Node::runAction`; the action manager retains them while they run. One action instance runs on
/// one target at a time; use `clone()` to run the same behaviour on several nodes.
///
/// Time model: `step(dt)` advances by `dt` seconds; `update(t)` applies progress `t` (0 at start, 1 at
/// the end; eases may pass values outside 0..1). Composite actions call their children's `update`, so
/// time is never lost between children.
class Action : public Ref {
  public:
    static constexpr int INVALID_TAG = -1;

    /// Length in seconds (0 for instant actions; for RepeatForever its inner action's length).
    float getDuration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds < 0 ? 0 : seconds; }

    /// Binds the action to `target` and takes the start values. Subclasses call the base first.
    virtual void startWithTarget(Node* target);
    /// Called once when the action ends or is removed. Leaves the target as it is.
    virtual void stop();
    virtual void step(float dt) = 0;
    virtual void update(float t) = 0;
    virtual bool isDone() const = 0;
    /// A fresh, unstarted copy (autoreleased).
    virtual Action* clone() const = 0;

    /// Marks the action (and any children) as removed, so a composite stops mid-update when a callback
    /// of one of its steps removed it. Set by the action manager.
    virtual void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Action() = default;

    Node* target_ = nullptr;
    float duration_ = 0;
    bool cancelled_ = false;

  private:
    int tag_ = INVALID_TAG;
};

} // namespace stage
