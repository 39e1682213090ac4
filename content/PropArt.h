#pragma once
// Pictures of the tools, foods and toys. Tools point left, toward the pet, from the panel at the right.
#include "content/Pictures.h"

#include <string>

namespace content {

struct PropArt {
    int width = 0, height = 0;
    Paint paint;
    /// Where the working tip is, in picture pixels (origin top-left, y down); ignored by tap-only props.
    double tipX = 0, tipY = 0;
};

/// The art of a prop by its base name ("Tube", "Helicopter", ...). A name without its own drawing gets a
/// labelled box, so the pack stays complete.
PropArt propArt(const std::string& name);

} // namespace content
