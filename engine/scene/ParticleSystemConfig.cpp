/*
 * Turns the dictionary of a particle property list into a ParticleSystemConfig, or refuses it with
 * one message. fromFile() resolves the path, parses the list and hands its root to fromValueMap(),
 * which pulls the keys through a KeyReader. A badly typed key does not stop the reading: the
 * reader notes the first fault and returns a fallback, and the whole config is refused at the end.
 * Range checks on single keys return at once, so their message can win over a fault noted earlier.
 */
#include "engine/scene/ParticleSystemConfig.h"

#include "engine/services/FileUtils.h"
#include "engine/services/PlistReader.h"

#include <cmath>

namespace stage {
namespace {

// Reads keys with the format's lenient typing and keeps the first fault.
class KeyReader {
  public:
    // Keeps references to both arguments, so the map and the name must outlive the reader.
    KeyReader(const ValueMap& map, const std::string& name) : map_(map), name_(name) {}

    bool has(const char* key) const { return map_.count(key) != 0; }

    // A missing key gives the fallback without a fault. A key of the wrong type, or one holding
    // NaN or infinity, gives the fallback and records a fault.
    float number(const char* key, float fallback = 0) {
        auto it = map_.find(key);
        if (it == map_.end()) return fallback;
        const Value& v = it->second;
        switch (v.getType()) {
        case Value::Type::Boolean:
        case Value::Type::Integer:
        case Value::Type::Real:
        case Value::Type::String:
            break;
        default:
            fault(key, std::string("is a ") + valueTypeName(v.getType()) + ", not a number");
            return fallback;
        }
        double d = v.asDouble();
        if (!std::isfinite(d)) {
            fault(key, "is not a finite number");
            return fallback;
        }
        return static_cast<float>(d);
    }

    // Integral keys are truncated toward zero, as the files' own tools read them.
    int integer(const char* key, int fallback) {
        // The value passes through float, so whole numbers are exact only up to 16777216; 16777217
        // reads as 16777216.
        float f = number(key, static_cast<float>(fallback));
        // The bound lies inside the range of int, which keeps the cast below defined. There 1.9
        // becomes 1 and -0.5 becomes 0.
        if (f > 1e9f || f < -1e9f) {
            fault(key, "is out of range");
            return fallback;
        }
        return static_cast<int>(f);
    }

    // A missing key and an empty text look the same to the caller; only a value of another type is
    // a fault.
    std::string string(const char* key) {
        auto it = map_.find(key);
        if (it == map_.end()) return {};
        if (it->second.getType() != Value::Type::String) {
            fault(key, "is not a string");
            return {};
        }
        return it->second.asString();
    }

    // Builds four keys from the prefix, such as startColorRed to startColorAlpha. Channels are not
    // clamped here; the simulation clamps them after adding the variance.
    Color4F color(const char* prefix) {
        std::string p(prefix);
        return {number((p + "Red").c_str()), number((p + "Green").c_str()), number((p + "Blue").c_str()),
                number((p + "Alpha").c_str())};
    }

    void fault(const char* key, const std::string& reason) {
        // The first fault stays, and an empty error_ means that none was found.
        if (error_.empty()) error_ = name_ + ": key '" + key + "' " + reason;
    }
    const std::string& error() const { return error_; }

  private:
    const ValueMap& map_;
    const std::string& name_;
    std::string error_;
};

} // namespace

// Tests exact pairs in turn: 770/771 gives Normal, 1/1 Additive, 774/0 Multiply and 1/769 Screen.
BlendMode ParticleSystemConfig::blendModeForFactors(int source, int destination, bool* known) {
    constexpr int ZERO = 0, ONE = 1, SRC_COLOR = 768, ONE_MINUS_SRC_COLOR = 769, SRC_ALPHA = 770,
                  ONE_MINUS_SRC_ALPHA = 771, DST_COLOR = 774, ONE_MINUS_DST_COLOR = 775;
    if (known) *known = true;
    // Straight and premultiplied variants draw the same here: the renderer knows how the texture
    // is stored and vertex colours are always straight.
    if ((source == SRC_ALPHA || source == ONE) && destination == ONE_MINUS_SRC_ALPHA) return BlendMode::Normal;
    if ((source == SRC_ALPHA || source == ONE) && destination == ONE) return BlendMode::Additive;
    if ((source == DST_COLOR && (destination == ZERO || destination == ONE_MINUS_SRC_ALPHA)) ||
        (source == ZERO && destination == SRC_COLOR))
        return BlendMode::Multiply;
    if ((source == ONE && destination == ONE_MINUS_SRC_COLOR) || (source == ONE_MINUS_DST_COLOR && destination == ONE))
        return BlendMode::Screen;
    if (known) *known = false;
    // Fallback for other pairs: 768/1 gives Additive because its destination is ONE.
    // fromValueMap() passes no `known`, so such a pair does not make a file fail.
    return destination == ONE ? BlendMode::Additive : BlendMode::Normal;
}

std::optional<ParticleSystemConfig> ParticleSystemConfig::fromValueMap(const ValueMap& map, const std::string& name,
                                                                       std::string* error) {
    KeyReader in(map, name);
    ParticleSystemConfig c;
    auto fail = [&](const std::string& message) -> std::optional<ParticleSystemConfig> {
        if (error) *error = message;
        return std::nullopt;
    };
    // Presence is tested by hand because the reader turns a missing key into its fallback
    // silently, which here would mean an empty pool or a life of 0 s.
    for (const char* key : {"maxParticles", "particleLifespan"})
        if (!in.has(key)) return fail(name + ": required key '" + key + "' is missing");

    int max = in.integer("maxParticles", 0);
    if (max < 0) return fail(name + ": key 'maxParticles' is negative (" + std::to_string(max) + ")");
    // 50000 becomes 10000 without an error. 0 is accepted and gives a system that emits nothing.
    c.maxParticles = std::min(max, kMaxParticlesCap);
    c.duration = in.number("duration", -1);
    int type = in.integer("emitterType", 0);
    // Has to come before the cast, since Mode names only 0 and 1.
    if (type != 0 && type != 1)
        return fail(name + ": key 'emitterType' is " + std::to_string(type) + " (0 gravity or 1 radius)");
    c.mode = static_cast<Mode>(type);
    c.life = in.number("particleLifespan");
    c.lifeVar = in.number("particleLifespanVariance");
    // A negative rate becomes 0, which makes the simulation derive the rate from maxParticles and
    // life.
    c.emissionRate = std::max(0.f, in.number("emissionRate"));
    c.positionVar = {in.number("sourcePositionVariancex"), in.number("sourcePositionVariancey")};
    c.angle = in.number("angle");
    c.angleVar = in.number("angleVariance");

    c.speed = in.number("speed");
    c.speedVar = in.number("speedVariance");
    c.gravity = {in.number("gravityx"), in.number("gravityy")};
    c.radialAccel = in.number("radialAcceleration");
    c.radialAccelVar = in.number("radialAccelVariance");
    c.tangentialAccel = in.number("tangentialAcceleration");
    c.tangentialAccelVar = in.number("tangentialAccelVariance");
    // Any non-zero number switches it on, 0.5 included.
    c.rotationIsDir = in.number("rotationIsDir") != 0;

    c.startRadius = in.number("maxRadius");
    c.startRadiusVar = in.number("maxRadiusVariance");
    c.endRadius = in.number("minRadius");
    c.endRadiusVar = in.number("minRadiusVariance");
    c.rotatePerSecond = in.number("rotatePerSecond");
    c.rotatePerSecondVar = in.number("rotatePerSecondVariance");

    c.startSize = in.number("startParticleSize");
    c.startSizeVar = in.number("startParticleSizeVariance");
    c.endSize = in.number("finishParticleSize");
    c.endSizeVar = in.number("finishParticleSizeVariance");
    c.startSpin = in.number("rotationStart");
    c.startSpinVar = in.number("rotationStartVariance");
    c.endSpin = in.number("rotationEnd");
    c.endSpinVar = in.number("rotationEndVariance");
    c.startColor = in.color("startColor");
    c.startColorVar = in.color("startColorVariance");
    c.endColor = in.color("finishColor");
    c.endColorVar = in.color("finishColorVariance");

    c.blendSource = in.integer("blendFuncSource", 770);
    c.blendDestination = in.integer("blendFuncDestination", 771);
    // Only the sign of the truncated number counts: -3 gives -1, while 0, 5 and -0.5 give 1.
    c.yCoordFlipped = in.integer("yCoordFlipped", 1) < 0 ? -1 : 1;
    int positionType = in.integer("positionType", 0);
    if (positionType < 0 || positionType > 2)
        return fail(name + ": key 'positionType' is " + std::to_string(positionType) + " (0, 1 or 2)");
    c.positionType = static_cast<PositionType>(positionType);

    c.textureFileName = in.string("textureFileName");
    c.textureImageData = in.string("textureImageData");
    // Faults are looked at once all keys are read, so no config built from a fallback after a
    // fault gets out.
    if (!in.error().empty()) return fail(in.error());
    c.blend = blendModeForFactors(c.blendSource, c.blendDestination);
    return c;
}

std::optional<ParticleSystemConfig> ParticleSystemConfig::fromFile(const std::string& filename, std::string* error) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(filename);
    if (full.empty()) {
        if (error) *error = filename + ": particle file not found";
        return std::nullopt;
    }
    // The parser writes to a local string because the caller's `error` may be null.
    std::string parseError;
    std::optional<Value> root = PlistReader::parseFile(full, &parseError);
    if (!root) {
        if (error) *error = parseError;
        return std::nullopt;
    }
    if (root->getType() != Value::Type::Map) {
        if (error) *error = full + ": the root is a " + valueTypeName(root->getType()) + ", not a dictionary";
        return std::nullopt;
    }
    // The resolved path serves as the name in messages, and `path` is filled in only when the
    // reading succeeded.
    auto config = fromValueMap(root->asValueMap(), full, error);
    if (config) config->path = full;
    return config;
}

} // namespace stage
