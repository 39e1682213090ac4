// lumaro-skeleton replay REF.json [--examples DIR] [--out OUT.json]
#include "ReplayScenario.h"

#include "Commands.h"

#include "spine/JsonValue.h"
#include "spine/TextFile.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Returns 2 for bad arguments; failures to read, run or write exit with 1.
int usage() {
    std::fprintf(stderr, "usage: lumaro-skeleton replay REF.json [--examples DIR] [--out OUT.json]\n"
                         "  DIR defaults to the examples/ folder beside REF.json; OUT defaults to stdout\n");
    return 2;
}

// "a/b.json" gives "a" and a bare "b.json" gives ".". "/b.json" gives an empty string, which still
// works once "/examples" is added.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

} // namespace

// argv[0] is the command name ("replay").
int runReplay(int argc, char** argv) {
    std::string ref, examples, out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option without a value fails this test and, as it starts with '-', ends in the error
        // branch.
        if ((arg == "--examples" || arg == "--out") && i + 1 < argc) {
            (arg == "--out" ? out : examples) = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && ref.empty()) {
            ref = arg;
        } else {
            std::fprintf(stderr, "replay: unexpected argument '%s'\n", arg.c_str());
            return usage();
        }
    }
    if (ref.empty()) return usage();
    if (examples.empty()) examples = folderOf(ref) + "/examples";

    std::string text, error;
    if (!spine::readTextFile(ref, text)) {
        std::fprintf(stderr, "replay: cannot read %s\n", ref.c_str());
        return 1;
    }
    // Both steps write to the same `error`, and a failed parse skips `read`, so the message is
    // that of the first failure.
    const auto root = spine::JsonValue::parse(text, &error);
    replay::Scenario scenario;
    if (!root || !scenario.read(*root, &error)) {
        std::fprintf(stderr, "replay: %s: %s\n", ref.c_str(), error.c_str());
        return 1;
    }
    std::string result;
    if (!replay::run(scenario, examples, result, &error)) {
        std::fprintf(stderr, "replay: %s: %s\n", ref.c_str(), error.c_str());
        return 1;
    }
    if (out.empty()) {
        std::fwrite(result.data(), 1, result.size(), stdout);
        return 0;
    }
    // Opened only after a successful run, so a failing scenario leaves an existing file untouched.
    std::ofstream file(out, std::ios::binary);
    file << result;
    // Closing flushes the buffer, so a late write error, such as a full disk, is seen by the test
    // below.
    file.close();
    if (!file) {
        std::fprintf(stderr, "replay: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
