/*
 * Reads a variant as whatever type the caller asks for, without signalling failure: a conversion
 * with no sensible result gives false, 0, an empty string or an empty container. Each accessor
 * checks getType() before std::get, which would throw on a mismatch. asInt() and asFloat() narrow
 * the results of their 64-bit counterparts, so the parsing rules live in asInt64() and asDouble().
 */
#include "engine/base/Value.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace stage {

namespace {

// The const accessors return references, so the fallback for a wrong type must outlive the call.
const ValueMap kEmptyMap;
const ValueVector kEmptyVector;
const Value::Data kEmptyData;

// Where the number in `s` starts: past leading blanks and a '+' that from_chars does not take.
const char* numberStart(const std::string& s) {
    const char* b = s.data();
    const char* e = b + s.size();
    while (b < e && (*b == ' ' || *b == '\t' || *b == '\n' || *b == '\r')) ++b;
    if (b < e && *b == '+') ++b;
    return b;
}

double parseDouble(const std::string& s) {
    // Text that does not begin with a number leaves this 0. Parsing stops at the first character
    // that does not fit, so "3.5px" gives 3.5.
    double out = 0;
    std::from_chars(numberStart(s), s.data() + s.size(), out); // locale independent
    return out;
}

// Out-of-range reals saturate: a cast that cannot represent the value is undefined.
int64_t saturate(double d) {
    if (!std::isfinite(d)) return 0;
    // The bound is 2^63, one more than INT64_MAX, which a double cannot hold exactly. The test
    // therefore includes equality, as casting 2^63 itself would overflow.
    if (d >= 9.2233720368547758e18) return INT64_MAX;
    if (d <= -9.2233720368547758e18) return INT64_MIN;
    return static_cast<int64_t>(d);
}

} // namespace

bool Value::asBool() const {
    switch (getType()) {
    case Type::Boolean:
        return std::get<bool>(v_);
    case Type::Integer:
        return std::get<int64_t>(v_) != 0;
    case Type::Real:
        return std::get<double>(v_) != 0;
    case Type::String: {
        const auto& s = std::get<std::string>(v_);
        // These spellings are matched exactly, so other non-empty text, such as "False" or "0.0",
        // counts as true.
        return !(s.empty() || s == "0" || s == "false" || s == "NO" || s == "no");
    }
    default:
        return false;
    }
}

int64_t Value::asInt64() const {
    switch (getType()) {
    case Type::Boolean:
        return std::get<bool>(v_) ? 1 : 0;
    case Type::Integer:
        return std::get<int64_t>(v_);
    case Type::Real:
        return saturate(std::get<double>(v_));
    case Type::String: {
        // Whole numbers keep every digit; anything else goes through the real conversion.
        const auto& str = std::get<std::string>(v_);
        const char* e = str.data() + str.size();
        int64_t whole = 0;
        auto [end, ec] = std::from_chars(numberStart(str), e, whole);
        // "12px" gives 12 here. "1e3" stops at the 'e' and becomes 1000 through the real
        // conversion, and a whole number too big for 64 bits fails with an error code and
        // saturates there.
        if (ec == std::errc() && (end == e || (*end != '.' && *end != 'e' && *end != 'E'))) return whole;
        return saturate(parseDouble(str));
    }
    default:
        return 0;
    }
}

int Value::asInt() const {
    const int64_t v = asInt64();
    // Clamps instead of wrapping: 3000000000 becomes 2147483647.
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int>(v);
}

double Value::asDouble() const {
    switch (getType()) {
    case Type::Boolean:
        return std::get<bool>(v_) ? 1 : 0;
    case Type::Integer:
        return static_cast<double>(std::get<int64_t>(v_));
    case Type::Real:
        return std::get<double>(v_);
    case Type::String:
        return parseDouble(std::get<std::string>(v_));
    case Type::Date:
        return std::get<Date>(v_).seconds;
    default:
        return 0;
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

std::string Value::asString() const {
    switch (getType()) {
    case Type::Boolean:
        return std::get<bool>(v_) ? "true" : "false";
    case Type::Integer:
        return std::to_string(std::get<int64_t>(v_));
    case Type::Real: {
        char buf[32];
        // Without a precision, to_chars writes the shortest text that reads back as the same
        // double, which fits in 32 characters.
        auto r = std::to_chars(buf, buf + sizeof buf, std::get<double>(v_));
        return std::string(buf, r.ptr);
    }
    case Type::String:
        return std::get<std::string>(v_);
    default:
        return {};
    }
}

const ValueMap& Value::asValueMap() const { return getType() == Type::Map ? std::get<ValueMap>(v_) : kEmptyMap; }
const ValueVector& Value::asValueVector() const {
    return getType() == Type::Vector ? std::get<ValueVector>(v_) : kEmptyVector;
}
const Value::Data& Value::asData() const { return getType() == Type::Data ? std::get<Data>(v_) : kEmptyData; }
Value::Date Value::asDate() const { return getType() == Type::Date ? std::get<Date>(v_) : Date{}; }

// Unlike the const version, this turns the value into an empty map if it held anything else, and
// the old content is lost. That lets callers fill a fresh Value directly.
ValueMap& Value::asValueMap() {
    if (getType() != Type::Map) v_ = ValueMap{};
    return std::get<ValueMap>(v_);
}
ValueVector& Value::asValueVector() {
    if (getType() != Type::Vector) v_ = ValueVector{};
    return std::get<ValueVector>(v_);
}

// Variants compare the held type first, so integer 1 and real 1.0 are not equal.
bool Value::operator==(const Value& o) const { return v_ == o.v_; }

const char* valueTypeName(Value::Type type) {
    switch (type) {
    case Value::Type::Null:
        return "null";
    case Value::Type::Boolean:
        return "boolean";
    case Value::Type::Integer:
        return "integer";
    case Value::Type::Real:
        return "real";
    case Value::Type::String:
        return "string";
    case Value::Type::Date:
        return "date";
    case Value::Type::Data:
        return "data";
    case Value::Type::Vector:
        return "array";
    case Value::Type::Map:
        return "dict";
    }
    // Reached only for a number outside the enumerators. With no default case, compilers can warn
    // when a new type is not handled.
    return "?";
}

} // namespace stage
