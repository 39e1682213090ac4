// The two sparkle effects, as particle property lists with their star texture beside them.
#include "content/PackWriter.h"
#include "content/Pictures.h"
#include "content/PngFile.h"

#include <cstdio>
#include <map>

namespace content {
namespace {

// The settings in which the two effects differ; what they share is written as constants in
// plist(). The emitters in addParticleJobs are filled by position, so a field that is moved or
// inserted here silently shifts every value after it.
struct Emitter {
    double maxParticles, lifespan, lifespanVar, duration, speed, speedVar, gravityY, angleVar;
    double startSize, startSizeVar, finishSize, posVarX, posVarY;
    double r, g, b; // start colour; the finish colour is the same with alpha 0
};

// Turns an emitter into property list text. The map sorts its keys, so the output order is
// alphabetical and does not depend on the order of the entries below, which keeps the file the
// same from run to run.
std::string plist(const Emitter& e) {
    std::map<std::string, double> v = {{"maxParticles", e.maxParticles},
                                       {"particleLifespan", e.lifespan},
                                       {"particleLifespanVariance", e.lifespanVar},
                                       {"duration", e.duration},
                                       {"emitterType", 0},
                                       {"angle", 90},
                                       {"angleVariance", e.angleVar},
                                       {"speed", e.speed},
                                       {"speedVariance", e.speedVar},
                                       {"gravityx", 0},
                                       {"gravityy", e.gravityY},
                                       {"radialAcceleration", 0},
                                       {"radialAccelVariance", 0},
                                       {"tangentialAcceleration", 0},
                                       {"tangentialAccelVariance", 0},
                                       {"sourcePositionx", 0},
                                       {"sourcePositiony", 0},
                                       {"sourcePositionVariancex", e.posVarX},
                                       {"sourcePositionVariancey", e.posVarY},
                                       {"startParticleSize", e.startSize},
                                       {"startParticleSizeVariance", e.startSizeVar},
                                       {"finishParticleSize", e.finishSize},
                                       {"finishParticleSizeVariance", 0},
                                       {"rotationStart", 0},
                                       {"rotationStartVariance", 180},
                                       {"rotationEnd", 360},
                                       {"rotationEndVariance", 90},
                                       {"startColorRed", e.r},
                                       {"startColorGreen", e.g},
                                       {"startColorBlue", e.b},
                                       {"startColorAlpha", 1},
                                       {"startColorVarianceRed", 0.1},
                                       {"startColorVarianceGreen", 0.1},
                                       {"startColorVarianceBlue", 0.2},
                                       {"startColorVarianceAlpha", 0},
                                       {"finishColorRed", e.r},
                                       {"finishColorGreen", e.g},
                                       {"finishColorBlue", e.b},
                                       {"finishColorAlpha", 0},
                                       {"finishColorVarianceRed", 0},
                                       {"finishColorVarianceGreen", 0},
                                       {"finishColorVarianceBlue", 0},
                                       {"finishColorVarianceAlpha", 0},
                                       {"maxRadius", 0},
                                       {"maxRadiusVariance", 0},
                                       {"minRadius", 0},
                                       {"rotatePerSecond", 0},
                                       {"rotatePerSecondVariance", 0}};
    std::string x =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    // Must hold one whole key and value pair, because snprintf cuts off anything longer. The
    // longest key has 26 letters and the fixed text adds 28 characters, so a pair stays far below
    // 160.
    char line[160];
    for (const auto& [key, value] : v) {
        std::snprintf(line, sizeof line, "\t<key>%s</key>\n\t<real>%g</real>\n", key.c_str(), value);
        x += line;
    }
    // Additive sparkle over straight-alpha texels.
    x += "\t<key>blendFuncSource</key>\n\t<integer>770</integer>\n";
    // A destination factor of 1 keeps what is already on the screen, so overlapping stars add up
    // and get brighter instead of covering each other.
    x += "\t<key>blendFuncDestination</key>\n\t<integer>1</integer>\n";
    // Must match the file name of the picture job in addParticleJobs, which writes it to the same
    // folder.
    x += "\t<key>textureFileName</key>\n\t<string>sparkle.png</string>\n";
    x += "\t<key>yCoordFlipped</key>\n\t<integer>1</integer>\n";
    x += "</dict>\n</plist>\n";
    return x;
}

} // namespace

void addParticleJobs(PackWriter& pack) {
    // A short burst where a step finishes, and a long shower of stars over the whole screen.
    const Emitter burst{40, 0.7, 0.3, 0.15, 160, 60, -120, 180, 34, 12, 6, 10, 10, 1.0, 0.9, 0.4};
    // The position variances reach to both sides of the source, so 480 and 270 spread the stars
    // over an area of 960 x 540. The angle variance of 180 around the fixed angle of 90 covers
    // every direction.
    const Emitter shower{120, 2.5, 1.0, -1, 40, 20, -30, 180, 28, 14, 10, 480, 270, 1.0, 0.95, 0.7};
    // The emitter is captured by value because the job runs after this function has returned. The
    // pack is captured by reference, so it has to stay alive until its run() is over.
    pack.add("res/particles/Sparkle.plist",
             [&pack, burst] { return writeFile(pack.path("res/particles/Sparkle.plist"), plist(burst)); });
    pack.add("res/particles/FullScreenSparkle.plist",
             [&pack, shower] { return writeFile(pack.path("res/particles/FullScreenSparkle.plist"), plist(shower)); });
    addPicture(pack, "res/particles/sparkle.png", 64, 64, [](cairo_t* cr, double w, double h) {
        // The glow fades from the centre to the middle of each edge: on 64 px, alpha is 0.9 at the
        // centre, 0.35 at about 11 px and 0 at 32 px. The corners lie beyond the last stop and
        // take its transparent colour, so no square edge shows.
        cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.9);
        cairo_pattern_add_color_stop_rgba(glow, 0.35, 1, 1, 1, 0.35);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
        cairo_set_source(cr, glow);
        cairo_paint(cr);
        // The context holds its own reference to the pattern, so this releases only the one made
        // by the create call.
        cairo_pattern_destroy(glow);
        // The star goes on top of the glow. Both are pure white and differ only in alpha, so the
        // texture brings no tint of its own and the colours stay in the property lists.
        draw::star(cr, w / 2, h / 2, w * 0.48, w * 0.12, 4, 0);
        draw::fillFlat(cr, draw::rgb(0xffffff));
    });
}

} // namespace content
