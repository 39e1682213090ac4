// lumaro-content: writes the default content pack, checks a pack, or draws a contact sheet of its pictures.
#include "content/ContactSheet.h"
#include "content/ContentCheck.h"
#include "content/PackWriter.h"
#include "content/PetSheet.h"
#include "content/PngFile.h"
#include "content/SkeletonPreview.h"

#include <fontconfig/fontconfig.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

int usage() {
    std::fprintf(
        stderr, "usage: lumaro-content --out DIR [--threads N]   write the default pack into DIR\n"
                "       lumaro-content --sheet OUT.png DIR       draw every picture of DIR on one sheet\n"
                "       lumaro-content --sound-sheet OUT.png DIR draw every sound of DIR with its length and loudness\n"
                "       lumaro-content --check DIR               list what is missing or malformed in DIR\n"
                "       lumaro-content --pet-sheet OUT.png DIR [SKIN]  draw the pet of DIR in every skin\n"
                "       lumaro-content --preview OUT.png SKELETON SCALE  draw a skeleton (path without extension)\n");
    return 2;
}

} // namespace

// Options are read left to right. The `--check`, `--preview` and `--sound-sheet` branches do their
// work and return from inside the loop, so arguments after theirs are not looked at. The others
// just store their values, and the work starts once the whole line has been read. The exit status
// is 0 on success, 1 when the work fails or `--check` finds problems, and 2 for wrong usage.
int main(int argc, char** argv) {
    std::string out, sheet, sheetDir, petSheet, petSkin;
    unsigned threads = 0;
    for (int i = 1; i < argc; ++i) {
        // The bounds test keeps `++i` inside argv. An option with too few values fails its test,
        // falls through the chain and ends in usage().
        if (!std::strcmp(argv[i], "--out") && i + 1 < argc) {
            out = argv[++i];
        } else if (!std::strcmp(argv[i], "--threads") && i + 1 < argc) {
            threads = static_cast<unsigned>(std::atoi(argv[++i]));
        } else if (!std::strcmp(argv[i], "--pet-sheet") && i + 2 < argc) {
            petSheet = argv[++i];
            sheetDir = argv[++i];
            // The skin is optional, so the next argument is taken only if it does not start with
            // '-'. In `--pet-sheet a.png pack Bear` petSkin becomes "Bear"; without the last word
            // it stays empty.
            if (i + 1 < argc && argv[i + 1][0] != '-') petSkin = argv[++i];
        } else if (!std::strcmp(argv[i], "--check") && i + 1 < argc) {
            const auto problems = content::checkContent(argv[i + 1]);
            for (const auto& p : problems) std::printf("%s\n", content::formatProblem(p).c_str());
            return problems.empty() ? 0 : 1;
        } else if (!std::strcmp(argv[i], "--preview") && i + 3 < argc) {
            content::PreviewRequest req;
            const std::string png = argv[i + 1], path = argv[i + 2];
            req.scale = std::atof(argv[i + 3]);
            req.width = 1400, req.height = 800, req.originX = 0.5, req.originY = 0.6;
            std::string error;
            content::CanvasPtr pic = content::renderSkeleton(path, req, &error);
            if (!pic) std::fprintf(stderr, "lumaro-content: %s\n", error.c_str());
            // The null test comes first, so a failed render skips writePng and still gives status
            // 1.
            return pic && pic->writePng(png) ? 0 : 1;
        } else if (!std::strcmp(argv[i], "--sound-sheet") && i + 2 < argc) {
            const std::string png = argv[i + 1], dir = argv[i + 2];
            const bool drawn = content::writeSoundSheet(dir, png);
            // Cairo has to let go of its font patterns before FcFini() shuts Fontconfig down, so
            // keep these two calls in this order.
            cairo_debug_reset_static_data();
            FcFini();
            return drawn ? 0 : 1;
        } else if (!std::strcmp(argv[i], "--sheet") && i + 2 < argc) {
            sheet = argv[++i];
            sheetDir = argv[++i];
        } else {
            return usage();
        }
    }
    // When several modes were given, the pet sheet wins over the contact sheet, and both win over
    // writing a pack.
    if (!petSheet.empty()) return content::writePetSheet(sheetDir, petSheet, petSkin) ? 0 : 1;
    if (!sheet.empty()) return content::writeContactSheet(sheetDir, sheet) ? 0 : 1;
    if (out.empty()) return usage();

    const auto start = std::chrono::steady_clock::now();
    // Start from empty pack folders so nothing from an older generator lingers (the folder itself may hold
    // other things, such as the build's own files).
    for (const char* sub : {"res", "fonts", "images"}) {
        // With an error_code, remove_all reports failure through `ec` instead of throwing. A
        // folder that does not exist is no error, so a first run into a new DIR passes.
        std::error_code ec;
        std::filesystem::remove_all(std::filesystem::path(out) / sub, ec);
        if (ec) {
            std::fprintf(stderr, "lumaro-content: cannot clear %s/%s: %s\n", out.c_str(), sub, ec.message().c_str());
            return 1;
        }
    }
    content::PackWriter pack(out);
    content::addAllJobs(pack);
    if (!pack.run(threads)) return 1;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("lumaro-content: wrote the pack into %s in %.0f ms\n", out.c_str(), ms);
    // Reached only after run() succeeded. A stamp that cannot be written turns the exit status
    // into 1, although the pack itself was written.
    const bool stamped = content::writeFile(out + "/.written", std::to_string(ms) + " ms\n");
    // Cairo keeps font patterns for the text it drew; hand them back so leak checkers see a clean exit.
    cairo_debug_reset_static_data();
    FcFini();
    return stamped ? 0 : 1;
}
