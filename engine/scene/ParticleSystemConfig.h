#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/render/Renderer.h"

#include <optional>
#include <string>

namespace stage {

/// What an emitter does, read once from a particle property list; shared by every system made
/// from the same file. Distances in points, times in seconds, angles in degrees (y up; polar
/// angles counter-clockwise, sprite rotation clockwise), colours 0..1.
///
/// Numbers may be stored as reals, integers, numeric strings or booleans. Missing keys read as 0,
/// except: `duration` −1 (forever), `yCoordFlipped` 1, blend factors 770/771, `positionType` free.
/// `maxParticles` and `particleLifespan` are required. `sourcePositionx/y` are designer-stage
/// coordinates and are ignored: the node's position is the emitter.
struct ParticleSystemConfig {
    enum class Mode { Gravity = 0, Radius = 1 };
    /// How particles follow the emitter after birth: free (world space), relative (to the
    /// emitter's parent), grouped (rigidly with the emitter).
    enum class PositionType { Free = 0, Relative = 1, Grouped = 2 };

    /// Pool size is capped here so a damaged file cannot allocate without bound.
    static constexpr int kMaxParticlesCap = 10000;

    int maxParticles = 0;
    float duration = -1;
    Mode mode = Mode::Gravity;
    float life = 0, lifeVar = 0;
    float emissionRate = 0; ///< explicit particles per second; 0: maxParticles / life
    Vec2 positionVar;
    float angle = 0, angleVar = 0;

    // gravity mode
    float speed = 0, speedVar = 0;
    Vec2 gravity;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    bool rotationIsDir = false;

    // radius mode: "max" is the radius at birth, "min" the radius at death (−1: keep)
    float startRadius = 0, startRadiusVar = 0;
    float endRadius = 0, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;

    float startSize = 0, startSizeVar = 0;
    float endSize = 0, endSizeVar = 0; ///< endSize −1: the size never changes
    float startSpin = 0, startSpinVar = 0;
    float endSpin = 0, endSpinVar = 0;
    Color4F startColor{0, 0, 0, 0}, startColorVar{0, 0, 0, 0};
    Color4F endColor{0, 0, 0, 0}, endColorVar{0, 0, 0, 0};

    int blendSource = 770, blendDestination = 771; ///< raw GL factor numbers
    BlendMode blend = BlendMode::Normal;           ///< what the factor pair draws as
    /// −1: the file's y values were mirrored for a y-down screen; the cloud is mirrored back when drawn.
    int yCoordFlipped = 1;
    PositionType positionType = PositionType::Free;

    std::string textureFileName;
    std::string textureImageData; ///< Base64 of a gzip stream holding a PNG
    std::string path;             ///< full path of the file read ("" when made from a dictionary)

    /// Reads the dictionary of a particle file. `name` (the file) is used in messages. On failure
    /// returns nullopt with `*error` naming the key and the reason. Unknown keys are ignored.
    [[nodiscard]] static std::optional<ParticleSystemConfig> fromValueMap(const ValueMap& map, const std::string& name,
                                                                          std::string* error);
    /// Reads a particle file (content name or full path) through FileUtils.
    [[nodiscard]] static std::optional<ParticleSystemConfig> fromFile(const std::string& filename, std::string* error);

    /// The look of a GL blend factor pair. Pairs outside the known ones give normal blending and
    /// `*known` = false.
    static BlendMode blendModeForFactors(int source, int destination, bool* known = nullptr);
};

} // namespace stage
