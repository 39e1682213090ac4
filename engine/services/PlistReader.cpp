/*
 * Turns XML property-list text into a Value tree or an error message. read() serves both parse()
 * and parseSalvaging(): it checks the size, brings the text to UTF-8, lets pugixml build the
 * nodes, finds the one value element and hands it to Converter, which walks it recursively. Strict
 * reading ends at the first failure, while salvaging gives up only the failed entry of the nearest
 * container and notes it. Failures carry byte offsets into the UTF-8 text, which therefore has to
 * stay unchanged until lineAt() has turned them into line numbers.
 */
#include "engine/services/PlistReader.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

namespace stage {

namespace {

// A reason together with its place, a byte offset into the UTF-8 text. Counting lines is left to
// lineAt(), so it is done only for failures that get reported.
struct Failure {
    std::ptrdiff_t offset;
    std::string reason;
};

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool allSpace(const char* s) {
    for (; *s; ++s)
        if (!isXmlSpace(*s)) return false;
    return true;
}

// Does not check the code point: callers have to keep out surrogates and values above 0x10FFFF.
// U+20AC takes the three-byte branch and becomes E2 82 AC.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Limits the input quoted in messages to 40 bytes, with dots to show that something was cut.
std::string shorten(std::string_view s) {
    std::string out(s.substr(0, 40));
    if (s.size() > 40) out += "...";
    return out;
}

// The document is parsed with pugixml's escape handling off, so that an unknown entity is an error
// here instead of being passed through as text.
bool decodeEntities(const char* s, std::string& out, std::size_t& badAt, std::string& reason) {
    for (const char* p = s; *p; ++p) {
        if (*p != '&') {
            out += *p;
            continue;
        }
        // The ';' may stand at most 10 characters after the '&', which leaves room for &#x10FFFF;
        // (9) but keeps a bare '&' from being paired with a ';' much later in the text.
        const char* semi = std::strchr(p, ';');
        if (!semi || semi - p > 10) {
            badAt = static_cast<std::size_t>(p - s);
            reason = "'&' does not start an entity (write &amp;)";
            return false;
        }
        std::string_view name(p + 1, static_cast<std::size_t>(semi - p - 1));
        if (name == "lt") out += '<';
        else if (name == "gt") out += '>';
        else if (name == "amp") out += '&';
        else if (name == "apos") out += '\'';
        else if (name == "quot") out += '"';
        else if (name.size() >= 2 && name[0] == '#') {
            bool hex = name[1] == 'x';
            std::string_view digits = name.substr(hex ? 2 : 1);
            uint32_t cp = 0;
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
            // The reference must be digits to its end. Zero is refused because the text is handled
            // as C strings elsewhere, and the range D800 to DFFF because surrogates are not
            // characters on their own. &#x41; passes and gives 'A'.
            bool valid = ec == std::errc() && end == digits.data() + digits.size() && !digits.empty() &&
                         digits[0] != '+' && digits[0] != '-' && cp != 0 && cp <= 0x10FFFF &&
                         !(cp >= 0xD800 && cp <= 0xDFFF);
            if (!valid) {
                badAt = static_cast<std::size_t>(p - s);
                reason = "bad character reference &" + std::string(name) + ";";
                return false;
            }
            appendUtf8(out, cp);
        } else {
            badAt = static_cast<std::size_t>(p - s);
            reason = "unknown entity &" + std::string(name) + ";";
            return false;
        }
        // The loop's own ++p then steps over the ';'.
        p = semi;
    }
    return true;
}

// `saturated`, when given, receives the nearest 64-bit value of a whole number out of range (the
// reason is still set).
std::optional<int64_t> parseInteger(std::string_view t, std::string& reason, int64_t* saturated = nullptr) {
    // Leading blanks and control characters are skipped here and again after the sign, so "- 5"
    // reads as -5. Nothing is skipped at the end: "5 " is refused as not a whole number.
    std::size_t i = 0;
    while (i < t.size() && static_cast<unsigned char>(t[i]) < 0x21) ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
        while (i < t.size() && static_cast<unsigned char>(t[i]) < 0x21) ++i;
    }
    int base = 10;
    // from_chars does not take a 0x prefix even in base 16, so it is stepped over by hand. A lone
    // "0x" then has no digits left and is refused below.
    if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i == t.size()) {
        reason = "<integer> holds no digits";
        return std::nullopt;
    }
    // The sign is kept apart and the digits are read unsigned, because the magnitude of the
    // smallest value, 2^63, does not fit in int64_t.
    uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(t.data() + i, t.data() + t.size(), magnitude, base);
    if (end == t.data() + i && ec == std::errc::invalid_argument) {
        reason = "<integer> holds \"" + shorten(t) + "\", not a whole number";
        return std::nullopt;
    }
    auto outOfRange = [&](const char* what) -> std::optional<int64_t> {
        reason = "<integer> " + shorten(t) + " is out of range" + what;
        if (saturated)
            *saturated = negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
        return std::nullopt;
    };
    if (ec == std::errc::result_out_of_range) {
        // On overflow from_chars still moves `end` past all the digits. Anything left after them
        // means the text was no number at all, so it is reported as such and gets no saturated
        // value.
        if (end != t.data() + t.size()) {
            reason = "<integer> holds \"" + shorten(t) + "\", not a whole number";
            return std::nullopt;
        }
        return outOfRange("");
    }
    if (end != t.data() + t.size()) {
        reason = "<integer> holds \"" + shorten(t) + "\", not a whole number";
        return std::nullopt;
    }
    constexpr uint64_t maxPositive = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    if (negative) {
        if (magnitude > maxPositive + 1) return outOfRange("");
        // For a magnitude of 2^63 the minimum is returned directly, since negating it as int64_t
        // would overflow. Smaller magnitudes can be cast and negated.
        return magnitude == maxPositive + 1 ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(magnitude);
    }
    if (magnitude > maxPositive) return outOfRange(" (above 2^63-1)");
    return static_cast<int64_t>(magnitude);
}

// Setting bit 0x20 maps 'N' (0x4E) onto 'n' (0x6E), which is enough for the ASCII names compared
// here and does not depend on the locale.
bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return (x | 0x20) == (y | 0x20); });
}

std::optional<double> parseReal(std::string_view t, std::string& reason) {
    std::size_t i = 0;
    while (i < t.size() && static_cast<unsigned char>(t[i]) < 0x21) ++i;
    std::string_view s = t.substr(i);
    bool negative = false;
    std::string_view body = s;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    // Compared with the sign still on, unlike the infinities below: "-inf" is a value, but "-nan"
    // falls through to the digit test and is refused.
    if (equalsNoCase(s, "nan")) return std::numeric_limits<double>::quiet_NaN();
    if (equalsNoCase(body, "inf") || equalsNoCase(body, "infinity"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    // from_chars would itself accept a minus sign and words such as "nan". Asking for a digit or a
    // point first refuses "--5" and "+nan", whose first sign has already been removed.
    if (body.empty() || !(std::isdigit(static_cast<unsigned char>(body[0])) || body[0] == '.')) {
        reason = s.empty() ? "<real> is empty" : "<real> holds \"" + shorten(t) + "\", not a number";
        return std::nullopt;
    }
    double v = 0;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        reason = "<real> " + shorten(t) + " is out of range";
        return std::nullopt;
    }
    // The number must fill the rest of the text, so "1.5 " and "1.5f" are both errors, although
    // blanks in front were skipped.
    if (ec != std::errc() || end != body.data() + body.size()) {
        reason = "<real> holds \"" + shorten(t) + "\", not a number";
        return std::nullopt;
    }
    return negative ? -v : v;
}

// Days from 1970-01-01 in the Gregorian calendar, negative before it. The year is taken to start
// in March, which puts the leap day last, and is split into 400-year eras of 146097 days. For
// 2001-01-01 y becomes 2000, era 5, yoe 0 and doy 306, so the result is 730485 + 306 - 719468 =
// 11323.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

std::optional<double> parseDate(std::string_view t, std::string& reason) {
    // Set in advance for all the format errors below. It is also filled when the date is good, so
    // callers may look at it only after nullopt.
    reason = "<date> \"" + shorten(t) + "\" is not YYYY-MM-DDTHH:MM:SSZ";
    std::size_t i = 0;
    bool negative = i < t.size() && t[i] == '-';
    if (negative) ++i;
    std::size_t yearStart = i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
    // One to nine digits. The limit keeps the year and the day and second counts made from it well
    // inside int64_t, and lets the from_chars result below go unchecked.
    if (i == yearStart || i - yearStart > 9) return std::nullopt;
    int64_t year = 0;
    std::from_chars(t.data() + yearStart, t.data() + i, year);
    if (negative) year = -year;
    // Reads one separator and exactly two digits, moving the shared position `i` past them. The
    // calls below therefore have to run in the order of the fields, which the short-circuit ||
    // ensures.
    auto two = [&](char sep, int& v) {
        if (i >= t.size() || t[i] != sep) return false;
        ++i;
        if (i + 2 > t.size() || !std::isdigit(static_cast<unsigned char>(t[i])) ||
            !std::isdigit(static_cast<unsigned char>(t[i + 1])))
            return false;
        v = (t[i] - '0') * 10 + (t[i + 1] - '0');
        i += 2;
        return true;
    };
    int mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!two('-', mo) || !two('-', d) || !two('T', h) || !two(':', mi) || !two(':', s)) return std::nullopt;
    // Exactly one character may remain, the 'Z'. Time offsets, fractions of a second and trailing
    // blanks all fail here.
    if (i + 1 != t.size() || t[i] != 'Z') return std::nullopt;
    static const int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (mo < 1 || mo > 12 || d < 1 || d > monthDays[mo - 1] || h > 23 || mi > 59 || s > 59) {
        reason = "<date> \"" + shorten(t) + "\" has a field out of range";
        return std::nullopt;
    }
    // The result counts seconds from 2001-01-01T00:00:00Z and is negative for earlier dates.
    // "2001-01-02T00:00:01Z" gives 1 * 86400 + 1 = 86401.
    int64_t days = daysFromCivil(year, static_cast<unsigned>(mo), static_cast<unsigned>(d)) - daysFromCivil(2001, 1, 1);
    return static_cast<double>(days * 86400 + h * 3600 + mi * 60 + s);
}

// Lenient like the common readers: whitespace and stray ASCII are skipped, '=' only marks the end.
std::optional<Value::Data> parseData(std::string_view t, std::string& reason) {
    Value::Data out;
    uint32_t acc = 0;
    int bits = 0;
    for (char ch : t) {
        auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80) {
            reason = "<data> holds a non-ASCII byte";
            return std::nullopt;
        }
        int v;
        if (c >= 'A' && c <= 'Z') v = c - 'A';
        else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
        else if (c >= '0' && c <= '9') v = c - '0' + 52;
        else if (c == '+') v = 62;
        else if (c == '/') v = 63;
        else continue;
        // Each character adds 6 bits, and a byte is taken from the top as soon as 8 are there.
        // "TWE=" gives 18 bits: the bytes 4D and 61 come out, and the 2 bits left over are dropped
        // at the end.
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(acc >> bits));
            // Keeps only the bits not yet written, at most 6, so `acc` cannot overflow however
            // long the data is.
            acc &= (1u << bits) - 1;
        }
    }
    return out;
}

// Walks the node tree and builds Values. Its methods return false with `failure` set; the caller
// either passes that up or, when salvaging, clears it with skipFailed() and carries on. An
// instance serves one document, whose text must outlive it.
class Converter {
  public:
    explicit Converter(const char* buffer, std::vector<Failure>* skipped = nullptr)
        : buffer_(buffer), skipped_(skipped) {}

    // Set whenever value(), text() or children() has returned false, so read() can use it without
    // a test.
    std::optional<Failure> failure;

    // In salvaging mode the entry that just failed is left out and the reading goes on.
    bool skipFailed(const std::string& what) {
        // In strict mode this is false, and the failure climbs through all the containers up to
        // read(), which ends the parse.
        if (!skipped_ || !failure) return false;
        // The wording depends on `saturated_`, so a caller has to settle that field before the
        // call if the entry is to be left out, and may clear it only afterwards if the value is to
        // be used.
        const std::string outcome = saturated_ ? " (read as " + std::to_string(*saturated_) + ")"
                                               : std::string(" (left out)");
        skipped_->push_back({failure->offset, what + failure->reason + outcome});
        failure.reset();
        return true;
    }

    // Returns false so that callers can fail and return in one statement. A failure already
    // recorded is kept.
    bool fail(std::ptrdiff_t offset, std::string reason) {
        if (!failure) failure = Failure{offset, std::move(reason)};
        return false;
    }

    // offset_debug() is negative when pugixml has no position to give; such nodes are placed at
    // the start of the text.
    static std::ptrdiff_t where(const pugi::xml_node& n) { return std::max<std::ptrdiff_t>(0, n.offset_debug()); }

    // Text content of a scalar element: pcdata (entities decoded) and CDATA; nothing else allowed.
    bool text(const pugi::xml_node& elem, std::string& out) {
        for (pugi::xml_node c = elem.first_child(); c; c = c.next_sibling()) {
            switch (c.type()) {
            case pugi::node_pcdata: {
                std::size_t badAt = 0;
                std::string reason;
                // Entities are still undecoded in the node's value, so `badAt` counts the same
                // bytes as the source and can be added to the node's offset.
                if (!decodeEntities(c.value(), out, badAt, reason))
                    return fail(where(c) + static_cast<std::ptrdiff_t>(badAt), reason);
                break;
            }
            case pugi::node_cdata:
                out += c.value();
                break;
            case pugi::node_element:
                return fail(where(c), std::string("<") + elem.name() + "> holds an element <" + c.name() + ">");
            default:
                return fail(where(c), std::string("<") + elem.name() + "> holds a comment or processing instruction");
            }
        }
        return true;
    }

    // The value elements of a container, skipping whitespace, comments and processing instructions.
    bool children(const pugi::xml_node& elem, std::vector<pugi::xml_node>& out) {
        for (pugi::xml_node c = elem.first_child(); c; c = c.next_sibling()) {
            switch (c.type()) {
            case pugi::node_element:
                out.push_back(c);
                break;
            case pugi::node_pcdata:
                // Blank text between elements is only indentation. It reaches this point because
                // the parser is told to keep whitespace nodes, which strings made of blanks need.
                if (!allSpace(c.value()))
                    return fail(where(c),
                                std::string("text \"") + shorten(c.value()) + "\" inside <" + elem.name() + ">");
                break;
            case pugi::node_cdata:
                return fail(where(c), std::string("CDATA inside <") + elem.name() + ">");
            default:
                break;
            }
        }
        return true;
    }

    // Converts one element and whatever it holds; `out` is written only on success. In salvaging
    // mode a broken entry is dropped by the container right around it. A fault in the container's
    // own structure, such as a missing key, fails the whole container, which the next one out may
    // then drop. At the outermost value nothing is left to drop it, so the parse fails.
    bool value(const pugi::xml_node& elem, int depth, Value& out) {
        std::string_view name = elem.name();
        std::string reason;
        if (name == "dict" || name == "array") {
            // The outermost value has depth 0, so kMaxDepth containers may be nested in each
            // other. The limit bounds the recursion and with it the stack used.
            if (depth >= PlistReader::kMaxDepth)
                return fail(where(elem), "nesting deeper than " + std::to_string(PlistReader::kMaxDepth));
            std::vector<pugi::xml_node> items;
            if (!children(elem, items)) return false;
            if (name == "array") {
                ValueVector vec;
                vec.reserve(items.size());
                for (const auto& item : items) {
                    if (std::string_view(item.name()) == "key") return fail(where(item), "<key> inside <array>");
                    // The slot is added first and filled in place. If the item fails, pop_back()
                    // removes it again, so later items move up and no empty Value stays behind.
                    vec.emplace_back();
                    if (!value(item, depth + 1, vec.back())) {
                        vec.pop_back();
                        saturated_.reset(); // an item is left out, never stood in for
                        if (!skipFailed("item " + std::to_string(vec.size()) + " of an array: ")) return false;
                    }
                }
                out = Value(std::move(vec));
                return true;
            }
            ValueMap map;
            // Keys and values have to alternate, so the items are taken in pairs. The tests below
            // catch a value without a key, a key at the very end, and two keys in a row.
            for (std::size_t i = 0; i < items.size(); i += 2) {
                if (std::string_view(items[i].name()) != "key")
                    return fail(where(items[i]),
                                std::string("<") + items[i].name() + "> inside <dict> where a <key> belongs");
                std::string key;
                if (!text(items[i], key)) return false;
                if (i + 1 == items.size()) return fail(where(items[i]), "key \"" + shorten(key) + "\" has no value");
                if (std::string_view(items[i + 1].name()) == "key")
                    return fail(where(items[i + 1]), "key \"" + shorten(key) + "\" has no value");
                Value v;
                if (!value(items[i + 1], depth + 1, v)) {
                    if (!skipFailed("key \"" + shorten(key) + "\": ")) return false;
                    if (saturated_) { // the nearest value stands in for a number too long for 64 bits
                        map[std::move(key)] = Value(*saturated_);
                        saturated_.reset();
                    }
                    // Nothing is stored for an entry that was left out, so a value read earlier
                    // under the same key stays.
                    continue;
                }
                map[std::move(key)] = std::move(v); // duplicates: the last one wins
            }
            out = Value(std::move(map));
            return true;
        }
        if (name == "true" || name == "false") {
            // Even a blank between the tags counts as a child here, since whitespace nodes are
            // kept.
            if (elem.first_child()) return fail(where(elem), std::string("<") + elem.name() + "> must be empty");
            out = Value(name == "true");
            return true;
        }
        if (name == "key") return fail(where(elem), "<key> outside a <dict>");
        bool scalar = name == "string" || name == "integer" || name == "real" || name == "date" || name == "data";
        if (!scalar) return fail(where(elem), "unknown element <" + std::string(name) + ">");
        std::string t;
        if (!text(elem, t)) return false;
        if (name == "string") {
            out = Value(std::move(t));
            return true;
        }
        if (name == "integer") {
            int64_t nearest = 0;
            // The place for the nearest value is passed only when salvaging; strict reading has no
            // use for it.
            auto v = parseInteger(t, reason, skipped_ ? &nearest : nullptr);
            if (!v) {
                if (skipped_ && reason.find("out of range") != std::string::npos) saturated_ = nearest;
                return fail(where(elem), reason);
            }
            out = Value(*v);
        } else if (name == "real") {
            auto v = parseReal(t, reason);
            if (!v) return fail(where(elem), reason);
            out = Value(*v);
        } else if (name == "date") {
            auto v = parseDate(t, reason);
            if (!v) return fail(where(elem), reason);
            out = Value(Value::Date{*v});
        } else {
            // Only an element with nothing at all inside is refused. One that holds just blanks
            // has a text node and gives empty data.
            if (!elem.first_child()) return fail(where(elem), "<data> is empty");
            auto v = parseData(t, reason);
            if (!v) return fail(where(elem), reason);
            out = Value(std::move(*v));
        }
        return true;
    }

    // Counts the newlines before the offset, so the first line is 1. The offset is clamped to the
    // text, which lets callers pass its size to mean the last line.
    int lineAt(std::ptrdiff_t offset, std::size_t size) const {
        auto end = buffer_ + std::min<std::size_t>(static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0)), size);
        return 1 + static_cast<int>(std::count(buffer_, end, '\n'));
    }

  private:
    const char* buffer_;
    std::vector<Failure>* skipped_;
    std::optional<int64_t> saturated_; // set with the failure of an out-of-range integer, salvaging only
};

bool isEncodingName(std::string_view enc, std::initializer_list<std::string_view> names) {
    for (auto n : names)
        if (equalsNoCase(enc, n)) return true;
    return false;
}

// Brings the input to UTF-8 without a byte-order mark, keeping every newline where it was so that
// line numbers stay true.
bool toUtf8(const char* data, std::size_t size, std::string& out, std::string& reason) {
    // Read as unsigned, because bytes from 0x80 up would be negative in a signed char and fail the
    // comparisons below.
    auto b = reinterpret_cast<const unsigned char*>(data);
    // Decodes units of 2 or 4 bytes from `start` on, in either byte order, and appends them as
    // UTF-8.
    auto decodeWide = [&](std::size_t start, int width, bool big) {
        for (std::size_t i = start; i + width <= size; i += static_cast<std::size_t>(width)) {
            uint32_t u = 0;
            for (int k = 0; k < width; ++k)
                u |= static_cast<uint32_t>(b[i + static_cast<std::size_t>(k)]) << (8 * (big ? width - 1 - k : k));
            if (width == 2 && u >= 0xD800 && u <= 0xDBFF && i + 4 <= size) {
                uint32_t lo = big ? (b[i + 2] << 8 | b[i + 3]) : (b[i + 3] << 8 | b[i + 2]);
                if (lo >= 0xDC00 && lo <= 0xDFFF) {
                    // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                    // 0x1F600. The extra step of 2 below skips the second half, which would
                    // otherwise be read as a unit of its own.
                    u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
                    i += 2;
                }
            }
            // A surrogate that is still here had no partner, and it has no valid UTF-8 form.
            if (u == 0 || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) {
                reason = "invalid character in UTF-16/32 text";
                return false;
            }
            appendUtf8(out, u);
        }
        return true;
    };
    // The 32-bit marks have to be tested first: the little-endian one, FF FE 00 00, begins with
    // the UTF-16 mark FF FE and would be taken for it.
    if (size >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF) return decodeWide(4, 4, true);
    if (size >= 4 && b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0) return decodeWide(4, 4, false);
    if (size >= 2 && b[0] == 0xFE && b[1] == 0xFF) return decodeWide(2, 2, true);
    if (size >= 2 && b[0] == 0xFF && b[1] == 0xFE) return decodeWide(2, 2, false);
    std::size_t start = size >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF ? 3 : 0;
    std::string_view head(data + start, std::min<std::size_t>(size - start, 200));
    std::string enc;
    if (head.substr(0, 5) == "<?xml") {
        auto close = head.find("?>");
        auto pos = head.find("encoding");
        // The word counts only inside the XML declaration, not in an element further on. If the
        // 200 bytes looked at do not reach the "?>", it is accepted as well.
        if (pos != std::string_view::npos && (close == std::string_view::npos || pos < close)) {
            auto q = head.find_first_of("\"'", pos);
            if (q != std::string_view::npos) {
                auto q2 = head.find(head[q], q + 1);
                if (q2 != std::string_view::npos) enc = std::string(head.substr(q + 1, q2 - q - 1));
            }
        }
    }
    // Without a declared encoding the bytes are taken as UTF-8. A declared UTF-16 or UTF-32 is
    // overruled by a UTF-8 mark, as the mark shows what the bytes are; without one it ends as
    // unsupported.
    if (enc.empty() || isEncodingName(enc, {"UTF-8", "UTF8"}) ||
        (start == 3 && isEncodingName(enc, {"UTF-16", "UTF-32"}))) {
        out.assign(data + start, size - start);
        return true;
    }
    if (isEncodingName(enc, {"ISO-8859-1", "latin1", "ISO_8859-1", "US-ASCII", "ASCII"})) {
        // In ISO-8859-1 each byte is its own code point, so E9 becomes C3 A9.
        for (std::size_t i = start; i < size; ++i) appendUtf8(out, b[i]);
        return true;
    }
    reason = "unsupported encoding \"" + shorten(enc) + "\"";
    return false;
}

} // namespace

std::optional<Value> PlistReader::parse(const char* data, std::size_t size, std::string* error) {
    return read(data, size, error, nullptr);
}

// New lines are appended to `skipped`, which is not cleared first. If the parse as a whole fails
// it is left as it was.
std::optional<Value> PlistReader::parseSalvaging(const std::string& text, std::vector<std::string>& skipped,
                                                 std::string* error) {
    return read(text.data(), text.size(), error, &skipped);
}

std::optional<Value> PlistReader::read(const char* data, std::size_t size, std::string* error,
                                       std::vector<std::string>* skippedLines) {
    auto report = [&](int line, const std::string& reason) -> std::optional<Value> {
        if (error) *error = line > 0 ? format("line %d: %s", line, reason.c_str()) : reason;
        return std::nullopt;
    };
    if (size > kMaxBytes)
        return report(0, "too large (" + std::to_string(size) + " bytes; at most " + std::to_string(kMaxBytes) + ")");
    std::string text;
    std::string reason;
    if (!toUtf8(data, size, text, reason)) return report(1, reason);
    // pugixml hands out node text as C strings, which a NUL would cut short. UTF-16 text without a
    // byte-order mark also ends here, because its ASCII characters carry zero bytes.
    if (text.find('\0') != std::string::npos) {
        auto nul = text.find('\0');
        return report(
            1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(nul), '\n')),
            "NUL byte in the document");
    }

    pugi::xml_document doc;
    // No escape or end-of-line processing: entities are checked here and strings keep CR LF as written.
    unsigned flags = pugi::parse_cdata | pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi |
                     pugi::parse_declaration | pugi::parse_doctype;
    // load_buffer() parses a copy of its own, so `text` stays whole for lineAt() to count in.
    pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size(), flags, pugi::encoding_utf8);
    std::vector<Failure> skipped;
    Converter conv(text.data(), skippedLines ? &skipped : nullptr);
    if (!result)
        return report(conv.lineAt(result.offset, text.size()), std::string("malformed XML: ") + result.description());

    pugi::xml_node root;
    // Goes on after the root has been found, so that a second root element is reported rather than
    // ignored.
    for (pugi::xml_node c = doc.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element) {
            if (root)
                return report(conv.lineAt(Converter::where(c), text.size()),
                              std::string("a second root element <") + c.name() + ">");
            root = c;
        } else if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            if (!allSpace(c.value()))
                return report(conv.lineAt(Converter::where(c), text.size()), "text outside the root element");
        }
    }
    if (!root) return report(conv.lineAt(static_cast<std::ptrdiff_t>(text.size()), text.size()), "no root element");

    // The <plist> wrapper is optional: a document whose root is itself a value, such as a bare
    // <dict>, is read the same way.
    pugi::xml_node valueElem = root;
    if (std::string_view(root.name()) == "plist") {
        std::vector<pugi::xml_node> items;
        if (!conv.children(root, items))
            return report(conv.lineAt(conv.failure->offset, text.size()), conv.failure->reason);
        if (items.empty()) return report(conv.lineAt(Converter::where(root), text.size()), "<plist> holds no value");
        if (items.size() > 1)
            return report(conv.lineAt(Converter::where(items[1]), text.size()), "<plist> holds more than one value");
        valueElem = items[0];
    }
    Value out;
    if (!conv.value(valueElem, 0, out))
        return report(conv.lineAt(conv.failure->offset, text.size()), conv.failure->reason);
    // Reached only when the document as a whole could be read. Offsets become line numbers here,
    // while `text` is still alive.
    if (skippedLines)
        for (const Failure& f : skipped)
            skippedLines->push_back(format("line %d: %s", conv.lineAt(f.offset, text.size()), f.reason.c_str()));
    return out;
}

std::optional<Value> PlistReader::parseFile(const std::string& fullPath, std::string* error) {
    std::string data;
    // The size limit is passed on to the reading of the file as well as being tested in read().
    if (!FileUtils::readFile(fullPath, data, error, kMaxBytes)) return std::nullopt;
    std::string reason;
    auto v = parse(data, &reason);
    // parse() reports into a string of its own, so that the path can be put in front of the
    // message.
    if (!v && error) *error = fullPath + ": " + reason;
    return v;
}

} // namespace stage
