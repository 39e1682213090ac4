#pragma once

#include <string>

namespace spine {

/// What every constraint definition has: a name, its place in the one evaluation order shared by all
/// constraint kinds (lower runs first), and whether only skins that list it activate it.
struct ConstraintData {
    explicit ConstraintData(std::string name_) : name(std::move(name_)) {}
    virtual ~ConstraintData() = default;

    std::string name;
    int order = 0;
    bool skinRequired = false;
};

} // namespace spine
