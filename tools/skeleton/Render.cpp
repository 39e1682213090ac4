// lumaro-skeleton render JSON ATLAS --anim NAME --time T --out PNG [--skin S] [--size N] [--background
// RRGGBBAA]
#include "Commands.h"

#include "backend/sdl/SdlRenderer.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SkeletonDataCache.h"
#include "engine/services/TextureCache.h"

#include "spine/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int runRender(int argc, char** argv);

namespace {

// Returns 2, the exit code for bad arguments, so a caller can end with `return usage()`. Failures
// to load, pose, draw or save exit with 1.
int usage() {
    std::fprintf(
        stderr,
        "usage: lumaro-skeleton render JSON ATLAS --anim NAME --time T --out PNG [--skin S] [--size N]\n"
        "                              [--background RRGGBBAA]\n"
        "  poses the skeleton at T seconds (0..3600) into NAME (looping) and draws it, fitted into N x N pixels\n"
        "  at most (default 1024, never enlarged), on a transparent background by default\n");
    return 2;
}

// The whole text must be one finite number: "1.5s" stops at the 's', an empty text converts
// nothing, and "inf" fails the last test. `out` is written even on failure, so use it only after
// true.
bool parseFloat(const char* text, float& out) {
    char* end = nullptr;
    out = std::strtof(text, &end);
    return end != text && *end == '\0' && std::isfinite(out);
}

// Checks length and digits first because `strtoul` alone would also take spaces, a sign or "0x".
// Red is the top byte: "FF800040" gives 1, 128/255, 0 and 64/255.
bool parseColor(const std::string& hex, stage::Color4F& out) {
    if (hex.size() != 8 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
    const unsigned long v = std::strtoul(hex.c_str(), nullptr, 16);
    out = stage::Color4F(((v >> 24) & 255) / 255.f, ((v >> 16) & 255) / 255.f, ((v >> 8) & 255) / 255.f,
                         (v & 255) / 255.f);
    return true;
}

} // namespace

// argv[0] is the command name ("render").
int runRender(int argc, char** argv) {
    std::string json, atlas, anim, out, skin;
    float time = 0, size = 1024;
    // 0 is a valid time, so only a flag can tell it from a missing option.
    bool haveTime = false;
    stage::Color4F background(0, 0, 0, 0);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option at the very end has no value; it falls through to the "incomplete" branch, and
        // `argv[++i]` stays in range.
        const bool hasValue = i + 1 < argc;
        if (arg == "--anim" && hasValue) {
            anim = argv[++i];
        } else if (arg == "--time" && hasValue) {
            if (!parseFloat(argv[++i], time) || time < 0 || time > 3600) {
                std::fprintf(stderr, "render: --time wants seconds in 0..3600, not '%s'\n", argv[i]);
                return 2;
            }
            haveTime = true;
        } else if (arg == "--out" && hasValue) {
            out = argv[++i];
        } else if (arg == "--skin" && hasValue) {
            skin = argv[++i];
        } else if (arg == "--size" && hasValue) {
            if (!parseFloat(argv[++i], size) || size < 16 || size > 8192) {
                std::fprintf(stderr, "render: --size wants pixels in 16..8192, not '%s'\n", argv[i]);
                return 2;
            }
        } else if (arg == "--background" && hasValue) {
            if (!parseColor(argv[++i], background)) {
                std::fprintf(stderr, "render: --background wants RRGGBBAA, not '%s'\n", argv[i]);
                return 2;
            }
        } else if (arg.rfind("--", 0) == 0) {
            // `rfind` from position 0 matches only a prefix, so a path with "--" further in still
            // counts as a file.
            std::fprintf(stderr, "render: unknown or incomplete option '%s'\n", arg.c_str());
            return usage();
        } else if (json.empty()) {
            json = arg;
        } else if (atlas.empty()) {
            atlas = arg;
        } else {
            std::fprintf(stderr, "render: unexpected argument '%s'\n", arg.c_str());
            return usage();
        }
    }
    if (json.empty() || atlas.empty() || anim.empty() || out.empty() || !haveTime) return usage();

    // Arguments are plain file paths, not content names: let the file utilities take any absolute path.
    stage::FileUtils::getInstance()->setResourceRoot("/");
    // The overload with `ec` gives an empty path on failure instead of throwing.
    std::error_code ec;
    const std::string jsonPath = std::filesystem::absolute(json, ec).lexically_normal().string();
    const std::string atlasPath = std::filesystem::absolute(atlas, ec).lexically_normal().string();

    stage::RefPtr<stage::SkeletonAnimation> node(stage::SkeletonAnimation::createWithJsonFile(jsonPath, atlasPath));
    if (!node || !node->isLoaded()) {
        std::fprintf(stderr, "render: cannot load skeleton '%s' with atlas '%s' (see the log above)\n", json.c_str(),
                     atlas.c_str());
        return 1;
    }
    // The skin is set before any step, so the pose and the measured bounds belong to it.
    if (!skin.empty() && !node->setSkin(skin)) {
        std::fprintf(stderr, "render: %s has no skin '%s'\n", json.c_str(), skin.c_str());
        return 1;
    }
    // Looping wraps a time past the end: 5 s into a 2 s animation shows its pose at 1 s.
    if (!node->setAnimation(0, anim, true)) {
        std::fprintf(stderr, "render: %s has no animation '%s'\n", json.c_str(), anim.c_str());
        return 1;
    }
    // Fixed steps, as the game runs, so physics settles the same way it would on screen.
    const float step = 1.f / 60;
    float left = time;
    // With a time of 0 the loop below runs no step, so this is the only update before the bounds
    // are read.
    node->update(0);
    // Stopping at half a step keeps float residue from adding a tiny extra one. A time of 0.03
    // takes one full step and one of about 0.0133; a time of 0.02 takes one and drops the
    // remaining 0.0033.
    while (left > step * 0.5f) {
        const float dt = std::min(step, left);
        node->update(dt);
        left -= dt;
    }

    float bx = 0, by = 0, bw = 0, bh = 0;
    node->getSkeleton()->getBounds(bx, by, bw, bh);
    // An empty box has nothing to fit, and a size of 0 would also reach the division below.
    if (bw <= 0 || bh <= 0) {
        std::fprintf(stderr, "render: nothing is visible at %.3f s of '%s'\n", time, anim.c_str());
        return 1;
    }
    // The margin is 5% of the longer side, on each edge. Bounds of 400 x 200 get 20, so the
    // picture is 440 x 240 at scale 1. Bounds of 2000 x 1000 get 100 and, at size 1024, a scale of
    // about 0.465.
    const float margin = 0.05f * std::max(bw, bh);
    const float fit = std::min(1.f, size / (std::max(bw, bh) + 2 * margin));
    // Rounded up so that no part of a pixel is cut off.
    const int width = std::max(1, static_cast<int>(std::ceil((bw + 2 * margin) * fit)));
    const int height = std::max(1, static_cast<int>(std::ceil((bh + 2 * margin) * fit)));

    // Made only now, since the picture's size depends on the pose.
    std::unique_ptr<stage::SdlRenderer> renderer = stage::SdlRenderer::createOffscreen(width, height);
    if (!renderer) return 1;
    stage::TextureCache::getInstance()->setRenderer(renderer.get());
    node->setScale(fit);
    // Puts the lower-left corner of the bounds one scaled margin inside the picture: `bx * fit +
    // (margin - bx) * fit` is `margin * fit`.
    node->setPosition((margin - bx) * fit, (margin - by) * fit);
    const stage::Size frame(static_cast<float>(width), static_cast<float>(height));
    // Both sizes are the picture's own, so one unit is one pixel.
    renderer->beginFrame(frame, frame, background);
    node->visit(*renderer, stage::AffineTransform::identity());
    renderer->endFrame();
    const int drawCalls = renderer->getDrawCalls(), triangles = renderer->getTriangles();
    const bool saved = renderer->saveScreenshot(out);
    // The renderer dies when this function returns, so the cache must let go of it first, on the
    // failure path below as well.
    stage::TextureCache::getInstance()->setRenderer(nullptr);
    if (!saved) return 1;
    std::printf("%s: %dx%d pixels, %d draw calls, %d triangles, bounds (%.1f, %.1f) %.1f x %.1f, scale %.3f\n",
                out.c_str(), width, height, drawCalls, triangles, bx, by, bw, bh, fit);
    return 0;
}
