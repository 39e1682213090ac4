/*
 * Turns the command line into options, or into one message about the first problem found. The loop
 * walks the arguments once, and flags with values move the index past what they use. Number and
 * size helpers accept a text only as a whole. Combinations are checked after the loop, so the
 * order of flags does not matter there; a flag given twice keeps its last value.
 */
#include "host/HostOptions.h"

#include <cctype>
#include <charconv>
#include <cstdio>

namespace lumaro_host {
namespace {

// The whole text must be used up: "60" passes, while "60x", " 60", "+60", an empty text and a
// number too large for `T` all fail.
template <class T> bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// The words a boolean flag value may be; nullopt for anything else.
std::optional<bool> boolWord(std::string w) {
    // `std::tolower` is undefined for negative values, so the char goes through unsigned first.
    // The word is a copy, and the caller's text keeps its case.
    for (char& c : w) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (w == "true" || w == "1" || w == "yes" || w == "on") return true;
    if (w == "false" || w == "0" || w == "no" || w == "off") return false;
    return std::nullopt;
}

// Splits at the first 'x': "1280x720" gives 1280 and 720, while "1280x720x2" fails because "720x2"
// is not a number. `w` and `h` may already be changed when it returns false, so callers must not
// use them then.
bool parseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    return parseNumber(text.substr(0, x), w) && parseNumber(text.substr(x + 1), h) && w > 0 && h > 0 && w <= 16384 &&
           h <= 16384;
}

} // namespace

// This text is written by hand, apart from the parser; a new flag has to be added in both places.
std::string hostUsage() {
    return "usage: lumaro [flags]\n"
           "  --headless               no window: fixed 1/60 s steps, offscreen drawing\n"
           "  --res DIR                content folder (default: the build tree's content pack)\n"
           "  --data-dir DIR           folder of the saved settings\n"
           "  --frames N               run N frames, then quit (headless default 300)\n"
           "  --screenshot PATH        write the last frame as PNG (headless)\n"
           "  --screenshot-every N DIR write a PNG every N frames into DIR (headless)\n"
           "  --touch-script FILE      replay touches: lines of 'frame down|move|up id x y' (screen pixels)\n"
           "  --window WxH             window size in pixels (default: the last one, or the largest 16:9 that fits;\n"
           "                           headless: 1920x1080)\n"
           "  --fullscreen             start fullscreen (F11 or Alt+Enter switch)\n"
           "  --keep-running           keep playing while another window has the focus\n"
           "  --verbose                show the debug log lines on the console\n"
           "  --seed N                 seed of the random generator (default 1)\n"
           "  --show-hosp [BOOL]       what the host answers showHosp: true (default) or BOOL (true/false, yes/no, "
           "on/off, 1/0)\n"
           "  --check-content [DIR]    check DIR (default: the content folder), list problems, exit 0 when complete\n"
           "  --demo                   run the built-in demo scene instead of the game\n"
           "  --autoplay               the automated player plays the next open level through touches, then quits\n"
           "                           (exit 1 when it gives a scene up)\n"
           "  --one-tap                tap-to-place for this run: a tap on a tool, then on its place (not saved);\n"
           "                           with --autoplay the player only taps and holds\n"
           "  --calm                   calm mode for this run: no full-screen effects, still menus (not saved)\n"
           "  --version                the program's version\n"
           "  --help                   this text\n";
}

HostOptionsResult parseHostOptions(const std::vector<std::string>& args) {
    HostOptions o;
    // A failure carries no options at all, so a caller cannot go on with half-parsed ones.
    auto fail = [](std::string message) { return HostOptionsResult{std::nullopt, std::move(message)}; };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A value never starts with "--", so a forgotten value is not mistaken for the next flag.
        auto value = [&]() -> const std::string* {
            // Null leaves the index alone, so the next argument is still read as a flag; otherwise
            // the index moves onto the value and the loop steps past it. A text such as "-5"
            // counts as a value and is left to the number checks.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return nullptr;
            return &args[++i];
        };
        auto missing = [&](const char* what) { return fail(a + ": missing " + what); };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--show-hosp" || a.rfind("--show-hosp=", 0) == 0) {
            // Bare, or with a value: "--show-hosp=no", "--show-hosp false".
            std::string word = a.size() > 11 ? a.substr(12) : std::string();
            // The bare flag is 11 characters and the value starts after the '=', at 12. The next
            // argument is taken only if it is a boolean word, so in "--show-hosp --demo" the
            // second stays a flag of its own. "--show-hosp=" with nothing after it acts like the
            // bare flag.
            if (word.empty() && i + 1 < args.size() && boolWord(args[i + 1])) word = args[++i];
            std::optional<bool> v = word.empty() ? std::optional<bool>(true) : boolWord(word);
            if (!v) return fail("--show-hosp: not true/false/yes/no/on/off/1/0: '" + word + "'");
            o.showHosp = *v;
        } else if (a == "--check-content") {
            o.checkContent = true;
            // The folder is optional: at the end of the line or before another "--" flag,
            // `checkDir` keeps its default.
            if (const std::string* dir = value()) o.checkDir = *dir;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--keep-running") {
            o.pauseOnFocusLoss = false;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--calm") {
            o.calm = true;
        } else if (a == "--one-tap") {
            o.oneTap = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this flag, so a wrong flag later on the line still makes the
            // whole result a failure.
            o.help = true;
        } else if (a == "--res" || a == "--data-dir" || a == "--screenshot" || a == "--touch-script") {
            // Four flags share this branch because each stores one text unchanged; the nested
            // choice below picks the field that receives it. Whether the path exists is not
            // checked here.
            const std::string* v = value();
            if (!v) return missing(a == "--res" || a == "--data-dir" ? "folder" : "file");
            (a == "--res"          ? o.resDir
             : a == "--data-dir"   ? o.dataDir
             : a == "--screenshot" ? o.screenshot
                                   : o.touchScript) = *v;
        } else if (a == "--frames") {
            const std::string* v = value();
            if (!v) return missing("frame count");
            // Zero is accepted as a frame count, unlike the interval of `--screenshot-every`,
            // which is used as a divisor.
            if (!parseNumber(*v, o.frames) || o.frames < 0) return fail("--frames: not a frame count: '" + *v + "'");
        } else if (a == "--screenshot-every") {
            const std::string* n = value();
            if (!n) return missing("frame count and folder");
            if (!parseNumber(*n, o.screenshotEvery) || o.screenshotEvery <= 0)
                return fail("--screenshot-every: not a positive frame count: '" + *n + "'");
            // The second call continues after the number, so the order is fixed:
            // "--screenshot-every 60 shots" reads 60, then "shots".
            const std::string* dir = value();
            if (!dir) return missing("folder");
            o.screenshotDir = *dir;
        } else if (a == "--window") {
            const std::string* v = value();
            if (!v) return missing("size WxH");
            if (!parseSize(*v, o.windowWidth, o.windowHeight))
                return fail("--window: not a size WxH (1..16384 each): '" + *v + "'");
            // Records that the size was asked for, which the size fields alone cannot tell from
            // their defaults.
            o.windowGiven = true;
        } else if (a == "--seed") {
            const std::string* v = value();
            if (!v) return missing("number");
            if (!parseNumber(*v, o.seed)) return fail("--seed: not a non-negative number: '" + *v + "'");
        } else {
            return fail("unknown flag '" + a + "'");
        }
    }
    // Checked here and not in the loop, since `--headless` may come after the flags it rules out
    // or permits.
    if (o.headless && o.fullscreen) return fail("--fullscreen needs a window: it does not go with --headless");
    if (!o.headless && (!o.screenshot.empty() || o.screenshotEvery > 0))
        return fail("--screenshot and --screenshot-every need --headless");
    return {o, {}};
}

HostOptionsResult parseHostOptions(int argc, const char* const argv[]) {
    std::vector<std::string> args;
    // Starts at 1 to skip the program's name; with no arguments the list is empty and the defaults
    // come back.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseHostOptions(args);
}

} // namespace lumaro_host
