/*
 * Dispatches on the first argument to one subcommand, whose return value becomes the exit code.
 */
#include "Commands.h"

#include <cstdio>
#include <cstring>

namespace {
// Returns 2, so main can print the help and fail in one statement.
int usage() {
    std::fprintf(stderr, "usage: lumaro-skeleton info JSON [ATLAS]\n"
                         "       lumaro-skeleton replay REF.json [--examples DIR] [--out OUT.json]\n"
                         "       lumaro-skeleton render JSON ATLAS --anim NAME --time T --out PNG [--skin S]\n");
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    // Shifted by one, the subcommand name becomes argv[0]: `info a.json` arrives with argc 2.
    if (std::strcmp(argv[1], "info") == 0) return runInfo(argc - 1, argv + 1);
    if (std::strcmp(argv[1], "replay") == 0) return runReplay(argc - 1, argv + 1);
    if (std::strcmp(argv[1], "render") == 0) return runRender(argc - 1, argv + 1);
    std::fprintf(stderr, "lumaro-skeleton: unknown command '%s'\n", argv[1]);
    return usage();
}
