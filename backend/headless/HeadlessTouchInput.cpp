/*
 * Delivers each call to the target view as a one-finger event, passing the addresses of its
 * arguments as arrays of length one.
 */
#include "backend/headless/HeadlessTouchInput.h"

#include "engine/director/Director.h"
#include "engine/director/View.h"

namespace stage {

// Looked up on each call, so a director's view that is set later is still found.
View* HeadlessTouchInput::target() const { return view_ ? view_ : Director::getInstance()->getView(); }

void HeadlessTouchInput::began(intptr_t id, float x, float y) {
    if (View* v = target()) v->handleTouchesBegin(1, &id, &x, &y);
}

void HeadlessTouchInput::moved(intptr_t id, float x, float y) {
    if (View* v = target()) v->handleTouchesMove(1, &id, &x, &y);
}

void HeadlessTouchInput::ended(intptr_t id, float x, float y) {
    if (View* v = target()) v->handleTouchesEnd(1, &id, &x, &y);
}

void HeadlessTouchInput::cancelled(intptr_t id, float x, float y) {
    if (View* v = target()) v->handleTouchesCancel(1, &id, &x, &y);
}

} // namespace stage
