/*
 * Fixes the end opacity at 255 and leaves the fading to FadeTo.
 */
#include "engine/time/FadeIn.h"

namespace stage {

FadeIn* FadeIn::create(float duration) {
    FadeIn* a = createWithInit<FadeIn>(duration, uint8_t{255});
    return a;
}

Action* FadeIn::clone() const { return create(duration_); }

} // namespace stage
