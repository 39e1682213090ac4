#pragma once

#include <string>

namespace spine {

class JsonValue;
class SkeletonData;

/// Reads the "animations" object of a skeleton file into `data.animations` (in file order). Needs the
/// bones, slots, constraints, skins (linked meshes resolved) and events of `data` to be loaded. `scale`
/// multiplies translate values, deform vertices, IK softness and length-like path keys. On failure returns
/// false and sets `error` to "<file>: animation '<name>': <timeline>: <reason>"; `data` may then hold the
/// animations read before the bad one.
bool readAnimations(const JsonValue& animations, SkeletonData& data, float scale, const std::string& file,
                    std::string* error);

} // namespace spine
