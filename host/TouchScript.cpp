/*
 * Turns the text of a touch script into a checked, frame-ordered list of steps and hands them out
 * as frames go by. load() screens the path and size, reads the bytes and passes them to parse(),
 * which splits each line into fields and gives up at the first bad one, so no partial script gets
 * out. takeFrame() then walks the list with a single cursor, which is enough because parse()
 * enforces the order.
 */
#include "host/TouchScript.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace lumaro_host {
namespace {

std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::string cur;
    for (char c : line) {
        // '\r' separates too, so lines ending in CRLF parse like the rest. Runs of separators give
        // no empty fields: "3, down" is two.
        if (c == ' ' || c == '\t' || c == ',' || c == '\r') {
            if (!cur.empty()) fields.push_back(std::move(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) fields.push_back(std::move(cur));
    return fields;
}

// Takes the whole field or nothing: "12x" stops at 'x', and an out-of-range number sets errno. The
// field must not be empty, since "" could pass as 0; splitFields() never yields one.
bool parseLong(const std::string& s, long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtol(s.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

// Screen pixels are plain decimals; parsed by hand so the C locale's decimal point does not matter.
bool parseCoordinate(const std::string& s, float& out) {
    std::istringstream in(s);
    in.imbue(std::locale::classic());
    // The peek() below refuses text left over after the number, as in "12;".
    double v = 0;
    in >> v;
    // Finite as a float too: 1e40 would become infinity.
    if (!in || in.peek() != EOF || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(v);
    return true;
}

} // namespace

std::optional<TouchScript> TouchScript::parse(const std::string& text, const std::string& name, std::string* error) {
    TouchScript script;
    if (text.size() > kMaxBytes) {
        if (error)
            *error = name + ": too large (" + std::to_string(text.size()) + " bytes; at most " +
                     std::to_string(kMaxBytes) + ")";
        return std::nullopt;
    }
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& reason) -> std::optional<TouchScript> {
        if (error) *error = name + ":" + std::to_string(lineNo) + ": " + reason;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        // Skipped lines count too, so an error names the line's real place in the file.
        ++lineNo;
        std::vector<std::string> f = splitFields(line);
        // A '#' counts only at the start: one after the fifth field raises the count and fails the
        // line.
        if (f.empty() || f[0][0] == '#') continue;
        if (f.size() != 5)
            return fail("expected 'frame down|move|up id x y', got " + std::to_string(f.size()) + " fields");
        TouchStep step;
        if (!parseLong(f[0], step.frame) || step.frame < 0) return fail("bad frame '" + f[0] + "'");
        if (f[1] == "down") step.phase = TouchStep::Phase::Down;
        else if (f[1] == "move") step.phase = TouchStep::Phase::Move;
        else if (f[1] == "up") step.phase = TouchStep::Phase::Up;
        else return fail("bad phase '" + f[1] + "' (down, move or up)");
        long id = 0;
        if (!parseLong(f[2], id) || id < 0 || id > 1000) return fail("bad touch id '" + f[2] + "'");
        step.id = static_cast<int>(id);
        if (!parseCoordinate(f[3], step.x)) return fail("bad x '" + f[3] + "'");
        if (!parseCoordinate(f[4], step.y)) return fail("bad y '" + f[4] + "'");
        // Equal frames pass: 5, 5, 9 is accepted, while 5, 9, 5 fails at its third step.
        if (!script.steps_.empty() && step.frame < script.steps_.back().frame)
            return fail("frame " + f[0] + " comes after frame " + std::to_string(script.steps_.back().frame));
        script.steps_.push_back(step);
    }
    return script;
}

std::optional<TouchScript> TouchScript::load(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& reason) -> std::optional<TouchScript> {
        if (error) *error = path + ": " + reason;
        return std::nullopt;
    };
    // Checked before opening: opening a FIFO nobody writes to would wait forever.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return fail("cannot open (not a regular file)");
    // If the size cannot be had, the limit is left to parse() and a missing file to the open
    // below.
    if (const auto size = std::filesystem::file_size(path, ec); !ec && size > kMaxBytes)
        return fail("too large (" + std::to_string(size) + " bytes; at most " + std::to_string(kMaxBytes) + ")");
    std::ifstream file(path, std::ios::binary);
    if (!file) return fail(std::string("cannot open (") + std::strerror(errno) + ")");
    std::stringstream buf;
    buf << file.rdbuf();
    return parse(buf.str(), path, error);
}

std::vector<TouchStep> TouchScript::takeFrame(long frame) {
    // The <= also delivers steps of frames that were passed over: with steps at 2, 2 and 5, asking
    // for 2 gives two, 4 none and 7 the last.
    std::vector<TouchStep> out;
    while (next_ < steps_.size() && steps_[next_].frame <= frame) out.push_back(steps_[next_++]);
    return out;
}

} // namespace lumaro_host
