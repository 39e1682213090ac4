#pragma once

#include "engine/base/Value.h"

#include <optional>
#include <string>

namespace stage {

/// Writes a value as an XML property list that any standard reader accepts: XML declaration,
/// Apple 1.0 DOCTYPE, tab indentation, sorted keys, `<true/>`/`<false/>`, integers as `<integer>`,
/// reals at shortest round-trip precision in C notation (`nan`, `+infinity`, `-infinity`),
/// dates as `YYYY-MM-DDTHH:MM:SSZ` (whole seconds), data as Base64 in 76-column lines.
/// A Null value (nothing in the format can hold it) is an error, as is a string or key that is not
/// valid UTF-8 or holds a character XML 1.0 cannot carry (control characters other than tab, LF, CR).
class PlistWriter {
  public:
    /// Returns the document, or nullopt with `*error` naming the offending key path.
    [[nodiscard]] static std::optional<std::string> write(const Value& root, std::string* error = nullptr);

    /// True when `text` can be stored in a `<string>` or `<key>` and read back unchanged.
    static bool isWritableString(const std::string& text);
};

} // namespace stage
