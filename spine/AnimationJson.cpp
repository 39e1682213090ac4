#include "spine/AnimationJson.h"

namespace spine {

bool readAnimations(const JsonValue&, SkeletonData&, float, const std::string&, std::string&) { return true; }

} // namespace spine
