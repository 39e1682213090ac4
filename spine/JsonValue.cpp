/*
 * Turns JSON text into an owned JsonValue tree and reads typed values back from it. parse runs
 * simdjson, then convert copies its elements recursively, so the result does not depend on the
 * parser's buffers. When either step fails, faultLine scans the text again just to find a line
 * number for the message. The member getters all go through find and fall back to the caller's
 * default.
 */
#include "spine/JsonValue.h"

// The library's inline code trips GCC 12's dangling-pointer and uninitialised checks.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <simdjson.h>
#pragma GCC diagnostic pop
#else
#include <simdjson.h>
#endif

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace spine {

namespace {

// Shared by both walks: faultLine compares it with the number of open containers, convert with the
// element's depth, where the root is 0.
constexpr int kMaxDepth = 256;

// The line where a JSON text stops being valid, or nests deeper than kMaxDepth: the parser says what is
// wrong but not where. 0 when this scan finds nothing wrong.
int faultLine(std::string_view t) {
    int line = 1;
    std::string stack; // '{' or '['
    // The kind of token the grammar allows next; each token read moves it on.
    enum { Value, Key, Colon, Next } want = Value;
    size_t i = 0;
    auto skipSpace = [&] {
        for (; i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\r' || t[i] == '\n'); ++i)
            if (t[i] == '\n') ++line;
    };
    // Starts with i on the opening quote and, on success, leaves it just past the closing one. The
    // character after a backslash is skipped, so an escaped quote does not end the string.
    auto string = [&] {
        for (++i; i < t.size(); ++i) {
            const auto c = static_cast<unsigned char>(t[i]);
            if (c == '"') return ++i, true;
            if (c < 0x20) return false;
            if (c == '\\' && ++i == t.size()) return false;
        }
        return false;
    };
    for (;;) {
        skipSpace();
        if (i == t.size()) return stack.empty() && want == Next ? 0 : line;
        const char c = t[i];
        switch (want) {
        case Value:
            if (c == '{' || c == '[') {
                if (stack.size() >= kMaxDepth) return line;
                stack += c;
                ++i;
                skipSpace();
                // An empty container has to close here, because the Key and Value states do not
                // accept a bracket that closes. For the same reason a trailing comma, as in [1,],
                // is reported as a fault.
                if (i < t.size() && t[i] == (c == '{' ? '}' : ']')) {
                    stack.pop_back();
                    ++i;
                    want = Next;
                } else {
                    want = c == '{' ? Key : Value;
                }
            } else if (c == '"') {
                if (!string()) return line;
                want = Next;
            } else if (c == '-' || (c >= '0' && c <= '9')) {
                while (i < t.size() && std::string_view("+-.eE0123456789").find(t[i]) != std::string_view::npos) ++i;
                want = Next;
            } else if (t.substr(i, 4) == "true" || t.substr(i, 4) == "null") {
                i += 4;
                want = Next;
            } else if (t.substr(i, 5) == "false") {
                i += 5;
                want = Next;
            } else {
                return line;
            }
            break;
        case Key:
            if (c != '"' || !string()) return line;
            want = Colon;
            break;
        case Colon:
            if (c != ':') return line;
            ++i;
            want = Value;
            break;
        case Next:
            if (stack.empty()) return line; // text after the document
            ++i;
            // A comma leads to another key in an object but straight to a value in an array; a
            // closing bracket must match the innermost open one.
            if (c == ',') want = stack.back() == '{' ? Key : Value;
            else if (c == (stack.back() == '{' ? '}' : ']')) stack.pop_back();
            else return line;
            break;
        }
    }
}

// Fills out from element and its children, stopping at the first failure. On false, out may hold
// part of the tree, so the caller must discard it.
bool convert(simdjson::dom::element element, JsonValue& out, int depth) {
    using simdjson::dom::element_type;
    // Deep nesting is never valid skeleton data; refusing it keeps the recursion bounded.
    if (depth > kMaxDepth) return false;
    switch (element.type()) {
    case element_type::ARRAY: {
        simdjson::dom::array array;
        if (element.get(array)) return false;
        out = JsonValue::makeArray();
        // append returns a reference into this array's storage. It stays valid during the
        // recursive call because that call adds items to the child, not to this array.
        out.reserve(array.size());
        for (simdjson::dom::element child : array)
            if (!convert(child, out.append(JsonValue()), depth + 1)) return false;
        return true;
    }
    case element_type::OBJECT: {
        simdjson::dom::object object;
        if (element.get(object)) return false;
        out = JsonValue::makeObject();
        out.reserve(object.size());
        // Keys are copied into owned strings, since field.key is a view into the parser's memory.
        for (simdjson::dom::key_value_pair field : object)
            if (!convert(field.value, out.addMember(std::string(field.key), JsonValue()), depth + 1)) return false;
        return true;
    }
    case element_type::INT64: {
        int64_t v = 0;
        if (element.get(v)) return false;
        // Every number is held as a double, so integers beyond 2^53 can be rounded:
        // 9007199254740993 becomes 9007199254740992.
        out = JsonValue::makeNumber(static_cast<double>(v));
        return true;
    }
    case element_type::UINT64: {
        uint64_t v = 0;
        if (element.get(v)) return false;
        out = JsonValue::makeNumber(static_cast<double>(v));
        return true;
    }
    case element_type::DOUBLE: {
        double v = 0;
        if (element.get(v)) return false;
        out = JsonValue::makeNumber(v);
        return true;
    }
    case element_type::STRING: {
        std::string_view v;
        if (element.get(v)) return false;
        out = JsonValue::makeString(std::string(v));
        return true;
    }
    case element_type::BOOL: {
        bool v = false;
        if (element.get(v)) return false;
        out = JsonValue::makeBool(v);
        return true;
    }
    case element_type::NULL_VALUE:
        out = JsonValue();
        return true;
    }
    return false;
}

} // namespace

// Returns a tree owned by the caller, or null on failure. The error pointer may be null when the
// caller does not want a message.
std::unique_ptr<JsonValue> JsonValue::parse(std::string_view text, std::string* error) {
    // The parser keeps its buffers between documents; loads happen on one thread at a time per thread.
    if (text.size() > kMaxTextBytes) {
        if (error)
            *error = "invalid JSON: too large (" + std::to_string(text.size()) + " bytes; at most " +
                     std::to_string(kMaxTextBytes) + ")";
        return nullptr;
    }
    thread_local simdjson::dom::parser parser;
    // simdjson may read some bytes past the end of its input, so the text is copied into a buffer
    // with the padding it needs.
    simdjson::padded_string padded(text.data(), text.size());
    simdjson::dom::element root;
    // Evaluated only on a failure path, so valid documents do not pay for the second scan.
    auto where = [&] {
        const int line = faultLine(text);
        return line > 0 ? "line " + std::to_string(line) + ": " : std::string();
    };
    auto err = parser.parse(padded).get(root);
    if (err) {
        if (error) *error = where() + "invalid JSON: " + simdjson::error_message(err);
        return nullptr;
    }
    auto value = std::make_unique<JsonValue>();
    // root points into the thread's parser, which the next parse on this thread overwrites, so
    // everything is copied out before returning.
    if (!convert(root, *value, 0)) {
        if (error)
            *error = where() + "invalid JSON: nesting deeper than " + std::to_string(kMaxDepth) +
                     " or an unreadable value";
        return nullptr;
    }
    return value;
}

int JsonValue::asInt(int def) const {
    // NaN and infinity have no integer value and give the default, as a wrong type does.
    if (type_ != Type::Number || !std::isfinite(number_)) return def;
    // Out-of-range numbers saturate rather than overflow.
    if (number_ >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (number_ <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    // The fraction is dropped toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(number_);
}

// Compares keys in order, so the cost grows with the number of members. The returned pointer
// refers into items_ and may dangle once more members are added.
const JsonValue* JsonValue::find(std::string_view key) const {
    if (type_ != Type::Object) return nullptr;
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key) return &items_[i];
    return nullptr;
}

float JsonValue::getFloat(std::string_view key, float def) const {
    const JsonValue* v = find(key);
    return v ? v->asFloat(def) : def;
}

int JsonValue::getInt(std::string_view key, int def) const {
    const JsonValue* v = find(key);
    return v ? v->asInt(def) : def;
}

bool JsonValue::getBool(std::string_view key, bool def) const {
    const JsonValue* v = find(key);
    return v ? v->asBool(def) : def;
}

std::string JsonValue::getString(std::string_view key, std::string_view def) const {
    const JsonValue* v = find(key);
    // The type is tested here because asString would give an empty string, not def, for other
    // types.
    return v && v->isString() ? v->string_ : std::string(def);
}

const std::string* JsonValue::getStringPtr(std::string_view key) const {
    const JsonValue* v = find(key);
    return v && v->isString() ? &v->string_ : nullptr;
}

JsonValue JsonValue::makeBool(bool v) {
    JsonValue j;
    j.type_ = Type::Bool;
    j.bool_ = v;
    return j;
}

JsonValue JsonValue::makeNumber(double v) {
    JsonValue j;
    j.type_ = Type::Number;
    j.number_ = v;
    return j;
}

JsonValue JsonValue::makeString(std::string v) {
    JsonValue j;
    j.type_ = Type::String;
    j.string_ = std::move(v);
    return j;
}

JsonValue JsonValue::makeArray() {
    JsonValue j;
    j.type_ = Type::Array;
    return j;
}

JsonValue JsonValue::makeObject() {
    JsonValue j;
    j.type_ = Type::Object;
    return j;
}

} // namespace spine
