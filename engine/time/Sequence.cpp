/*
 * Plays child actions in order on one timeline. The update converts the overall fraction to
 * seconds, finishes the steps that have run out, and passes the current step its own fraction. A
 * step is started only when its turn comes, so it sees the state the previous step left.
 */
#include "engine/time/Sequence.h"

#include "engine/base/Log.h"

namespace stage {

namespace {
// Keeps a rounding error from holding a finished step for one more frame.
constexpr double kEpsilon = 1e-5;
} // namespace

Sequence* Sequence::create(std::initializer_list<Action*> actions) {
    Vector<Action*> v;
    for (Action* a : actions) {
        if (a) v.pushBack(a);
        else logError("Sequence::create: null action skipped");
    }
    return createWithVector(v);
}

Sequence* Sequence::createWithVector(const Vector<Action*>& actions) { return createWithInit<Sequence>(actions); }

bool Sequence::init(const Vector<Action*>& actions) {
    actions_ = actions;
    double total = 0;
    for (Action* a : actions_) total += a->getDuration();
    return initWithDuration(static_cast<float>(total));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStart_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Earlier steps were stopped when they ended and later ones have not started, so only the
    // current step needs it.
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::cancel() {
    ActionInterval::cancel();
    for (Action* a : actions_) a->cancel();
}

void Sequence::update(float t) {
    double now = static_cast<double>(t) * duration_;
    // `this` is kept alive by whoever steps it; a step's callback may cancel it, so check after each.
    while (current_ < actions_.size()) {
        Action* a = actions_[current_];
        if (!currentStarted_) {
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        double d = a->getDuration();
        double local = now - currentStart_;
        // With steps of 0.25 and 0 seconds, now = 0.25 ends the first, moves currentStart_ to 0.25
        // and ends the second in the same call. A fraction of 1 ends the remaining steps whatever
        // the rounding.
        if (t >= 1 || local + kEpsilon >= d) {
            a->update(1);
            if (cancelled_) return;
            a->stop();
            currentStarted_ = false;
            currentStart_ += d;
            ++current_;
            continue;
        }
        a->update(static_cast<float>(local / d));
        return;
    }
}

Action* Sequence::clone() const {
    Vector<Action*> copies;
    for (Action* a : actions_) copies.pushBack(a->clone());
    return createWithVector(copies);
}

} // namespace stage
