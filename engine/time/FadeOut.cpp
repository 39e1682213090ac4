/*
 * Fixes the end opacity at 0 and leaves the fading to FadeTo.
 */
#include "engine/time/FadeOut.h"

namespace stage {

FadeOut* FadeOut::create(float duration) { return createWithInit<FadeOut>(duration, uint8_t{0}); }

Action* FadeOut::clone() const { return create(duration_); }

} // namespace stage
