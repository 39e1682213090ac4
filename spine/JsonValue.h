#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace spine {

/// A small owned JSON tree. Both skeleton loaders read this instead of a parser's types, which keeps the
/// JSON library inside JsonValue.cpp. Object members keep their file order; duplicate keys are kept, and
/// lookups return the first.
class JsonValue {
  public:
    enum class Type { Null, Bool, Number, String, Array, Object };

    JsonValue() = default;

    /// Larger documents are refused before they are parsed.
    static constexpr std::size_t kMaxTextBytes = std::size_t(64) << 20;

    /// Parses a whole document. Returns null and sets `error` ("line N: invalid JSON: reason", the
    /// line where known) for malformed or truncated text, nesting deeper than 256 or a text above
    /// `kMaxTextBytes`.
    static std::unique_ptr<JsonValue> parse(std::string_view text, std::string* error);

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isBool() const { return type_ == Type::Bool; }
    bool isNumber() const { return type_ == Type::Number; }
    bool isString() const { return type_ == Type::String; }
    bool isArray() const { return type_ == Type::Array; }
    bool isObject() const { return type_ == Type::Object; }

    /// Scalar reads; each returns `def` when the value has another type.
    bool asBool(bool def = false) const { return type_ == Type::Bool ? bool_ : def; }
    double asDouble(double def = 0) const { return type_ == Type::Number ? number_ : def; }
    float asFloat(float def = 0) const { return type_ == Type::Number ? static_cast<float>(number_) : def; }
    int asInt(int def = 0) const;
    /// The string, or an empty one for other types.
    const std::string& asString() const { return string_; }

    /// Array items or object member values, in file order.
    const std::vector<JsonValue>& items() const { return items_; }
    /// Object member keys, parallel to items(); empty for arrays.
    const std::vector<std::string>& keys() const { return keys_; }
    size_t size() const { return items_.size(); }
    const JsonValue& operator[](size_t i) const { return items_[i]; }

    /// The first member named `key`, or null when absent or when this is not an object.
    const JsonValue* find(std::string_view key) const;
    bool has(std::string_view key) const { return find(key) != nullptr; }

    /// Member reads with defaults for a missing key or a value of the wrong type.
    float getFloat(std::string_view key, float def = 0) const;
    int getInt(std::string_view key, int def = 0) const;
    bool getBool(std::string_view key, bool def = false) const;
    std::string getString(std::string_view key, std::string_view def = {}) const;
    /// The member's string, or null when absent, JSON null or not a string.
    const std::string* getStringPtr(std::string_view key) const;

    // Building (used by the parser and by tests).
    static JsonValue makeBool(bool v);
    static JsonValue makeNumber(double v);
    static JsonValue makeString(std::string v);
    static JsonValue makeArray();
    static JsonValue makeObject();
    /// Both return the stored value.
    JsonValue& append(JsonValue v) { return items_.emplace_back(std::move(v)); }
    JsonValue& addMember(std::string key, JsonValue v) {
        keys_.push_back(std::move(key));
        return items_.emplace_back(std::move(v));
    }
    /// Room for `n` items (and keys, for an object) ahead of appending them.
    void reserve(size_t n) {
        items_.reserve(n);
        if (type_ == Type::Object) keys_.reserve(n);
    }

  private:
    Type type_ = Type::Null;
    bool bool_ = false;
    double number_ = 0;
    std::string string_;
    std::vector<std::string> keys_;
    std::vector<JsonValue> items_;
};

} // namespace spine
