/*
 * Turns a Value tree into the text of an XML property list. PlistWriter::write puts the document
 * header into a Writer, whose write method walks the tree depth first and appends each element to
 * one shared string. Strings and keys are checked by writable before escapeInto copies them, so
 * the escaping step can work byte by byte. The first value that cannot be written ends the walk:
 * false travels up through every level, the error keeps the path to that value, and the half-built
 * text is dropped.
 */
#include "engine/services/PlistWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace stage {

namespace {

// Valid UTF-8 holding only characters XML 1.0 allows.
bool writable(const std::string& s) {
    // Unsigned bytes are needed here: with a signed char, lead bytes from 0x80 up would be
    // negative and pass the ASCII test below.
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        unsigned char c = *p;
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
            ++p;
            continue;
        }
        // The high bits of the lead byte give the sequence length. A stray continuation byte, or a
        // lead byte of 0xF8 and above, gives 0 and is refused.
        int len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        // Checked before the continuation bytes are read, so a sequence cut off at the end of the
        // string is refused and not read past.
        if (len == 0 || end - p < len) return false;
        // Keeps the payload bits of the lead byte; each continuation byte adds six more. E2 82 AC
        // gives 2, then 0x82, then 0x20AC.
        uint32_t cp = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
        for (int i = 1; i < len; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Smallest code point that needs each length, indexed by length. It refuses overlong
        // forms: C0 80 decodes to 0, which is below 0x80.
        static const uint32_t minForLen[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < minForLen[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF)
            return false;
        p += len;
    }
    return true;
}

// Works on single bytes, since every byte of a multi-byte UTF-8 character is 0x80 or above and
// cannot match a case here. Quotes need no escape because the text goes between tags, not into
// attributes.
void escapeInto(std::string& out, const std::string& s) {
    for (char c : s) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        // A CR written raw would be turned into LF by conforming readers.
        case '\r':
            out += "&#13;";
            break;
        default:
            out += c;
        }
    }
}

// Converts days since 1 January 1970 to a proleptic Gregorian date. Years are counted from 1
// March, which puts the leap day last, inside 400-year eras of 146097 days. For z = 11323 the
// shifted count is 730791: era 5, day 306 of the era, year 2000, month index 10, which becomes 1
// January 2001.
void civilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    // Division truncates toward zero, so negative counts are shifted first to round down; this
    // keeps doe within 0 to 146096.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the March-based year before, so they move on to the next
    // calendar year.
    y += m <= 2;
}

// Days from 1 January 1970 to 1 January 2001, the day from which date values count their seconds.
constexpr int64_t kDaysUnixTo2001 = 11323;

// Holds the state of one document. After write returns false, the text in out is incomplete and
// must not be used.
class Writer {
  public:
    std::string out;
    std::string error;

    void indent(int depth) { out.append(static_cast<std::size_t>(depth), '\t'); }

    // Appends one value and, for containers, calls itself one level deeper. The where argument is
    // the path used in errors: a dictionary adds ".key" and an array adds "[i]", as in
    // "levels[2].name".
    bool write(const Value& v, int depth, const std::string& where) {
        indent(depth);
        switch (v.getType()) {
        case Value::Type::Null:
            error = where + ": a null value cannot be written";
            return false;
        case Value::Type::Boolean:
            out += v.asBool() ? "<true/>\n" : "<false/>\n";
            return true;
        case Value::Type::Integer:
            out += "<integer>" + std::to_string(v.asInt64()) + "</integer>\n";
            return true;
        case Value::Type::Real: {
            double d = v.asDouble();
            out += "<real>";
            if (std::isnan(d)) out += "nan";
            else if (std::isinf(d)) out += d > 0 ? "+infinity" : "-infinity";
            else {
                char buf[64];
                // to_chars ignores the C locale, so the decimal separator is a point everywhere.
                // It adds no terminating zero, hence the append up to r.ptr.
                auto r = std::to_chars(buf, buf + sizeof buf, d);
                out.append(buf, r.ptr);
            }
            out += "</real>\n";
            return true;
        }
        case Value::Type::String:
            if (!writable(v.asString())) {
                error = where + ": string is not valid UTF-8 or holds a control character";
                return false;
            }
            out += "<string>";
            escapeInto(out, v.asString());
            out += "</string>\n";
            return true;
        case Value::Type::Date: {
            // Rounds down, not toward zero, so a fraction of a second before the reference date
            // falls in the earlier second.
            auto secs = static_cast<int64_t>(std::floor(v.asDate().seconds));
            // Floor division, so that rem stays within 0 to 86399. For secs = -1, days is -1 and
            // rem is 86399, which prints as 23:59:59 on 31 December 2000.
            int64_t days = secs / 86400 - ((secs % 86400) < 0 ? 1 : 0);
            int64_t rem = secs - days * 86400;
            int64_t y;
            unsigned m, d;
            civilFromDays(days + kDaysUnixTo2001, y, m, d);
            char buf[64];
            std::snprintf(buf, sizeof buf, "<date>%04lld-%02u-%02uT%02d:%02d:%02dZ</date>\n", static_cast<long long>(y),
                          m, d, static_cast<int>(rem / 3600), static_cast<int>(rem / 60 % 60),
                          static_cast<int>(rem % 60));
            out += buf;
            return true;
        }
        case Value::Type::Data: {
            static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
            const auto& data = v.asData();
            std::string b64;
            // Packs three bytes into 24 bits and emits four 6-bit digits. Bytes lacking in the
            // last group count as zero and their digits become '=': the single byte 0x4D gives
            // "TQ==".
            for (std::size_t i = 0; i < data.size(); i += 3) {
                uint32_t n = static_cast<uint32_t>(data[i]) << 16;
                if (i + 1 < data.size()) n |= static_cast<uint32_t>(data[i + 1]) << 8;
                if (i + 2 < data.size()) n |= data[i + 2];
                b64 += alphabet[(n >> 18) & 63];
                b64 += alphabet[(n >> 12) & 63];
                b64 += i + 1 < data.size() ? alphabet[(n >> 6) & 63] : '=';
                b64 += i + 2 < data.size() ? alphabet[n & 63] : '=';
            }
            out += "<data>\n";
            // 76 digits hold 57 bytes; the tabs in front are not counted. Empty data skips the
            // loop and leaves an opening and a closing tag.
            for (std::size_t i = 0; i < b64.size(); i += 76) {
                indent(depth);
                out += b64.substr(i, 76) + "\n";
            }
            indent(depth);
            out += "</data>\n";
            return true;
        }
        case Value::Type::Vector: {
            const auto& vec = v.asValueVector();
            if (vec.empty()) {
                out += "<array/>\n";
                return true;
            }
            out += "<array>\n";
            for (std::size_t i = 0; i < vec.size(); ++i)
                if (!write(vec[i], depth + 1, where + "[" + std::to_string(i) + "]")) return false;
            indent(depth);
            out += "</array>\n";
            return true;
        }
        case Value::Type::Map: {
            const auto& map = v.asValueMap();
            if (map.empty()) {
                out += "<dict/>\n";
                return true;
            }
            out += "<dict>\n";
            for (const auto& [key, item] : map) {
                std::string path = where.empty() ? key : where + "." + key;
                if (!writable(key)) {
                    error = path + ": key is not valid UTF-8 or holds a control character";
                    return false;
                }
                indent(depth + 1);
                out += "<key>";
                escapeInto(out, key);
                out += "</key>\n";
                if (!write(item, depth + 1, path)) return false;
            }
            indent(depth);
            out += "</dict>\n";
            return true;
        }
        }
        // Reached when the type matches no case. The error stays empty, so the caller supplies a
        // general message.
        return false;
    }
};

} // namespace

std::optional<std::string> PlistWriter::write(const Value& root, std::string* error) {
    Writer w;
    w.out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    if (!w.write(root, 0, "")) {
        if (error) *error = w.error.empty() ? "value cannot be written" : w.error;
        return std::nullopt;
    }
    w.out += "</plist>\n";
    // The explicit move matters: out is a member of w, so a plain return would copy the whole
    // document.
    return std::move(w.out);
}

bool PlistWriter::isWritableString(const std::string& text) { return writable(text); }

} // namespace stage
