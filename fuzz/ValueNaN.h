#pragma once
// Whether a value holds a NaN anywhere: NaN never compares equal, so round-trip checks skip such values.
#include "engine/base/Value.h"

#include <cmath>

inline bool hasNaN(const stage::Value& v) {
    switch (v.getType()) {
    case stage::Value::Type::Real:
        return std::isnan(v.asDouble());
    case stage::Value::Type::Vector:
        for (const auto& item : v.asValueVector())
            if (hasNaN(item)) return true;
        return false;
    case stage::Value::Type::Map:
        for (const auto& [key, item] : v.asValueMap())
            if (hasNaN(item)) return true;
        return false;
    default:
        return false;
    }
}
