#pragma once

#include "engine/base/Value.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace stage {

/// Strict reader of XML property lists (`<plist version="1.0">`).
///
/// Accepts what real files contain: no XML declaration or DOCTYPE, a byte-order mark, comments between
/// elements, CDATA in strings, empty `<string/>`/`<array/>`/`<dict/>`, `<true></true>`, leading spaces in
/// numbers, hexadecimal `0x` integers, `nan`/`inf` reals, a bare root value without `<plist>`.
/// Rejects everything else that is malformed (unknown tags, bad entities, bad numbers or dates, a key
/// with no value, nesting deeper than 512, ...) with the line and the reason.
/// Numbers are parsed independently of the C locale. Strings keep their whitespace and CR LF verbatim.
/// Duplicate dictionary keys: the last one wins. Integers are signed 64-bit: values above 2^63-1 are
/// rejected as out of range rather than misread.
class PlistReader {
  public:
    static constexpr int kMaxDepth = 512;
    /// Larger documents are refused before they are parsed.
    static constexpr std::size_t kMaxBytes = std::size_t(64) << 20;

    /// Parses a whole document. On failure returns nullopt and sets `*error` (if given) to
    /// "line N: reason" (line 1-based; N is where the fault was found).
    [[nodiscard]] static std::optional<Value> parse(const char* data, std::size_t size, std::string* error = nullptr);
    [[nodiscard]] static std::optional<Value> parse(const std::string& text, std::string* error = nullptr) {
        return parse(text.data(), text.size(), error);
    }

    /// Like `parse`, but an entry whose value is malformed (a bad number, date or data, an unknown
    /// element, nesting too deep, ...) is left out instead of failing the document, and an integer too
    /// long for 64 bits is read as the nearest 64-bit value; each such entry is described in `skipped` as
    /// "line N: key "k": reason (left out)" or "... (read as N)". The XML itself must still be well
    /// formed and the structure sound.
    [[nodiscard]] static std::optional<Value> parseSalvaging(const std::string& text, std::vector<std::string>& skipped,
                                                             std::string* error = nullptr);

    /// Reads and parses a file by its full path. Errors are "<path>: line N: reason" or
    /// "<path>: cannot open (reason)". Nothing is logged; the caller decides.
    [[nodiscard]] static std::optional<Value> parseFile(const std::string& fullPath, std::string* error = nullptr);

  private:
    [[nodiscard]] static std::optional<Value> read(const char* data, std::size_t size, std::string* error,
                                                   std::vector<std::string>* skipped);
};

} // namespace stage
