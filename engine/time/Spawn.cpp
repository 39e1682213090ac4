/*
 * Runs child actions side by side on one clock as long as the longest child. All children start
 * together, and each is stopped once, when its own duration is over or when the group stops early;
 * finished_ records which are done.
 */
#include "engine/time/Spawn.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace stage {

namespace {
constexpr double kEpsilon = 1e-5;
} // namespace

Spawn* Spawn::create(std::initializer_list<Action*> actions) {
    Vector<Action*> v;
    for (Action* a : actions) {
        if (a) v.pushBack(a);
        else logError("Spawn::create: null action skipped");
    }
    return createWithVector(v);
}

Spawn* Spawn::createWithVector(const Vector<Action*>& actions) { return createWithInit<Spawn>(actions); }

bool Spawn::init(const Vector<Action*>& actions) {
    actions_ = actions;
    float longest = 0;
    for (Action* a : actions_) longest = std::max(longest, a->getDuration());
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (Action* a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    // Children that update already stopped are skipped. The size check covers a stop before any
    // start, when finished_ is still empty.
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (i < finished_.size() && !finished_[i]) actions_[i]->stop();
    finished_.assign(actions_.size(), true);
    ActionInterval::stop();
}

void Spawn::cancel() {
    ActionInterval::cancel();
    for (Action* a : actions_) a->cancel();
}

void Spawn::update(float t) {
    double now = static_cast<double>(t) * duration_;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        Action* a = actions_[i];
        double d = a->getDuration();
        // With children of 1 and 0.25 seconds, t = 0.25 gives the second its final update(1) while
        // the first gets 0.25. A zero-length child ends at once, which avoids dividing by zero.
        bool ends = t >= 1 || now + kEpsilon >= d;
        a->update(ends ? 1.f : static_cast<float>(now / d));
        if (cancelled_) return;
        if (ends) {
            a->stop();
            finished_[i] = true;
        }
    }
}

Action* Spawn::clone() const {
    Vector<Action*> copies;
    for (Action* a : actions_) copies.pushBack(a->clone());
    return createWithVector(copies);
}

} // namespace stage
