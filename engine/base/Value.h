#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace stage {

class Value;
using ValueVector = std::vector<Value>;
/// Ordered by key so written files are stable.
using ValueMap = std::map<std::string, Value>;

/// A dynamically typed value, as read from a property list.
class Value {
  public:
    enum class Type { Null, Boolean, Integer, Real, String, Date, Data, Vector, Map };

    /// Seconds since 2001-01-01T00:00:00Z, the epoch of property-list dates.
    struct Date {
        double seconds = 0;
        bool operator==(const Date&) const = default;
    };
    using Data = std::vector<uint8_t>;

    Value() = default;
    Value(bool v) : v_(v) {}
    Value(int v) : v_(static_cast<int64_t>(v)) {}
    Value(int64_t v) : v_(v) {}
    Value(double v) : v_(v) {}
    Value(float v) : v_(static_cast<double>(v)) {}
    Value(const char* v) : v_(std::string(v)) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(Date v) : v_(v) {}
    Value(Data v) : v_(std::move(v)) {}
    Value(ValueVector v) : v_(std::move(v)) {}
    Value(ValueMap v) : v_(std::move(v)) {}

    Type getType() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return getType() == Type::Null; }

    /// Conversions are lenient, the way game data is read: numbers convert to each other,
    /// strings parse as numbers (C locale), anything else gives the neutral value.
    bool asBool() const;
    int asInt() const;
    int64_t asInt64() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;

    /// Typed access; empty containers for other types.
    const ValueMap& asValueMap() const;
    const ValueVector& asValueVector() const;
    const Data& asData() const;
    Date asDate() const;
    ValueMap& asValueMap();
    ValueVector& asValueVector();

    bool operator==(const Value&) const;

  private:
    std::variant<std::monostate, bool, int64_t, double, std::string, Date, Data, ValueVector, ValueMap> v_;
};

const char* valueTypeName(Value::Type type);

} // namespace stage
