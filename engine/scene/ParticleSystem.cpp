/*
 * Turns a parsed particle description into a node that simulates and draws itself. Creation finds
 * or reads a shared, immutable config, hands it to a new simulation, picks a texture and schedules
 * the per-frame update. Each update passes the emitter's current origin to the simulation. Drawing
 * later compares that origin with the one stored in each particle, so both steps must measure it
 * in the same space for a given position type. Configs are shared through a process-wide map,
 * while blend mode, position type and texture belong to each system.
 */
#include "engine/scene/ParticleSystem.h"

#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/ParticleSystemTexture.h"
#include "engine/services/FileUtils.h"
#include "engine/services/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace stage {
namespace {

// Built on first use and shared by every system. An entry holds one reference of its own, which
// purgeUnusedConfigs relies on when it counts owners.
std::map<std::string, std::shared_ptr<const ParticleSystemConfig>>& configCache() {
    static std::map<std::string, std::shared_ptr<const ParticleSystemConfig>> cache;
    return cache;
}

// Keeps the trailing slash so a file name can be appended directly: "fx/fire.plist" gives "fx/",
// and "fire.plist" gives an empty string.
std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Splits on backslashes too, because a picture name may carry a Windows path: "C:\art\dot.png"
// gives "dot.png".
std::string baseName(const std::string& path) {
    auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Tests by reading the whole file, so a file that is present but unreadable counts as absent. The
// contents and the error text are dropped.
bool fileExists(const std::string& fullPath) {
    std::string data, error;
    return FileUtils::readFile(fullPath, data, &error);
}

// A soft white dot: what a particle shows when its file names no usable picture.
Texture* builtInDot(Renderer& renderer) {
    static const char* kKey = "<built-in particle dot>";
    TextureCache* cache = TextureCache::getInstance();
    if (Texture* t = cache->getTextureForKey(kKey)) return t;
    constexpr int N = 32;
    Image img(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Pixel centres map to -1..1, and alpha is the squared distance from the rim. At x = y
            // = 16 both offsets are 0.03125, so a is about 0.956 and alpha 233; at the corners the
            // distance exceeds 1 and the clamp gives 0.
            float dx = (x + 0.5f) / N * 2 - 1, dy = (y + 0.5f) / N * 2 - 1;
            float a = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
            uint8_t* p = img.at(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(a * a * 255 + 0.5f);
        }
    RefPtr<Texture> t = renderer.createTextureFromPixels(N, N, img.pixels().data(), false, kKey);
    // A failed creation is not cached, so the caller gets null and the next call tries again.
    if (t) cache->addTexture(t.get(), kKey);
    return t.get();
}

} // namespace

ParticleSystem::ParticleSystem() = default;

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    ParticleSystem* p = createWithInit<ParticleSystem>();
    return p && p->initWithFile(plistFile) ? p : nullptr;
}

ParticleSystem* ParticleSystem::createWithConfig(std::shared_ptr<const ParticleSystemConfig> config) {
    ParticleSystem* p = createWithInit<ParticleSystem>();
    return p && p->initWithConfig(std::move(config)) ? p : nullptr;
}

// Drops only the map's references; the next initWithFile for a path reads the file again.
void ParticleSystem::purgeCachedConfigs() { configCache().clear(); }

void ParticleSystem::purgeUnusedConfigs() {
    auto& cache = configCache();
    // A use count of 1 means that only the map still holds the config. erase returns the following
    // iterator, which keeps the loop valid after a removal.
    for (auto it = cache.begin(); it != cache.end();)
        it = it->second.use_count() == 1 ? cache.erase(it) : std::next(it);
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plistFile);
    auto& cache = configCache();
    // An unresolved name skips the lookup and goes on to fromFile, which supplies the error text
    // for the log.
    auto it = full.empty() ? cache.end() : cache.find(full);
    if (it != cache.end()) return initWithConfig(it->second);
    std::string error;
    std::optional<ParticleSystemConfig> config = ParticleSystemConfig::fromFile(plistFile, &error);
    if (!config) {
        logError("ParticleSystem: %s", error.c_str());
        return false;
    }
    // Called only for its known flag; the returned mode is discarded. Cache hits return earlier,
    // so the warning appears when a file is read, not for each system made from it.
    bool known = true;
    ParticleSystemConfig::blendModeForFactors(config->blendSource, config->blendDestination, &known);
    if (!known)
        logWarning("ParticleSystem: %s: blend factors %d/%d are not a known pair; drawn as %s", config->path.c_str(),
                   config->blendSource, config->blendDestination,
                   config->blend == BlendMode::Additive ? "additive" : "normal");
    // Moves the contents out of config, so anything that needs config must come before this line.
    auto shared = std::make_shared<const ParticleSystemConfig>(std::move(*config));
    cache[shared->path] = shared;
    return initWithConfig(shared);
}

// The simulation must exist before loadTexture, which reads the config through it. The parameter
// is moved away, so later lines use simulation_->config(). Blend mode and position type are copied
// because their setters must not touch the shared config.
bool ParticleSystem::initWithConfig(std::shared_ptr<const ParticleSystemConfig> config) {
    if (!config) return false;
    simulation_ = std::make_unique<ParticleSystemSimulation>(std::move(config));
    blend_ = simulation_->config().blend;
    positionType_ = simulation_->config().positionType;
    loadTexture();
    scheduleUpdate();
    return true;
}

void ParticleSystem::loadTexture() {
    TextureCache* cache = TextureCache::getInstance();
    Renderer* renderer = cache->getRenderer();
    if (!renderer) return; // logic tests draw nothing
    const ParticleSystemConfig& c = simulation_->config();
    const std::string& source = c.path.empty() ? std::string("particle system") : c.path;
    const std::string folder = folderOf(c.path);
    std::string problem;

    if (!c.textureFileName.empty()) {
        // The name relative to the file's folder; failing that its base name, since files often carry
        // the folder of the machine they were designed on.
        std::string full;
        if (FileUtils::isSafeRelativePath(c.textureFileName) && fileExists(folder + c.textureFileName))
            full = folder + c.textureFileName;
        else if (std::string name = baseName(c.textureFileName); !name.empty() && fileExists(folder + name))
            full = folder + name;
        // A picture that is found but fails to load does not end the search: the embedded data is
        // tried next. The text gathered in problem is logged only if the search ends at the
        // built-in dot.
        if (!full.empty()) {
            if (Texture* t = cache->addImage(full)) {
                texture_ = t;
                return;
            }
            problem = "picture '" + full + "' cannot be loaded";
        } else {
            problem = "picture '" + c.textureFileName + "' is not beside the file";
        }
    }
    if (!c.textureImageData.empty()) {
        // Keyed by file and picture name, so further systems from the same file skip the decoding.
        const std::string key = source + "#" + c.textureFileName;
        if (Texture* t = cache->getTextureForKey(key)) {
            texture_ = t;
            return;
        }
        Image img;
        std::string error;
        if (ParticleSystemTexture::decode(c.textureImageData, source, img, &error)) {
            RefPtr<Texture> t = renderer->createTextureFromPixels(img.getWidth(), img.getHeight(), img.pixels().data(),
                                                                  false, key);
            if (t) {
                cache->addTexture(t.get(), key);
                texture_ = t;
                return;
            }
            problem += (problem.empty() ? "" : "; ") + std::string("the embedded picture cannot be made a texture");
        } else {
            problem += (problem.empty() ? "" : "; ") + error;
        }
    }
    if (problem.empty() && c.path.empty()) {
        texture_ = builtInDot(*renderer); // made in code: the caller usually sets its own texture
        return;
    }
    if (problem.empty()) problem = "no textureFileName and no textureImageData";
    logError("ParticleSystem: %s: %s; showing a plain dot", source.c_str(), problem.c_str());
    texture_ = builtInDot(*renderer);
}

// Call it after init, since loadTexture overwrites texture_ whenever there is a renderer.
void ParticleSystem::setTexture(Texture* texture) { texture_ = texture; }

void ParticleSystem::start() { simulation_->start(); }
void ParticleSystem::stopSystem() { simulation_->stop(); }
void ParticleSystem::resetSystem() { simulation_->reset(); }

// Gives the node's own (0, 0) in the space where particles should stay put: world for Free, the
// parent's for Relative. Grouped particles move with the node, so a constant zero serves.
Vec2 ParticleSystem::emitterOrigin() const {
    switch (positionType_) {
    case ParticleSystemConfig::PositionType::Free:
        return getNodeToWorldTransform().apply({0, 0});
    case ParticleSystemConfig::PositionType::Relative:
        return getNodeToParentTransform().apply({0, 0});
    case ParticleSystemConfig::PositionType::Grouped:
        break;
    }
    return {};
}

void ParticleSystem::update(float dt) {
    simulation_->update(dt, emitterOrigin());
    // Removal comes last because the parent may hold the final reference to this node; no member
    // may be touched after it.
    if (autoRemove_ && !simulation_->isActive() && simulation_->getParticleCount() == 0 && getParent())
        removeFromParent();
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const auto& particles = simulation_->particles();
    if (particles.empty()) return;
    const ParticleSystemConfig& c = simulation_->config();

    // Free and relative particles stay where they were born when the emitter moves: undo the
    // emitter's move since each birth, expressed in the emitter's own space.
    const bool compensate = positionType_ != ParticleSystemConfig::PositionType::Grouped;
    AffineTransform toNode;
    Vec2 now;
    if (compensate) {
        // Must select the same space as emitterOrigin, or the difference from birthOrigin is
        // meaningless.
        AffineTransform frame = positionType_ == ParticleSystemConfig::PositionType::Free ? nodeToWorld
                                                                                          : getNodeToParentTransform();
        now = frame.apply({0, 0});
        toNode = frame.inverse();
        // Clearing the translation makes the inverse map displacements rather than points. With a
        // scale of 2, an emitter that moved from x = 100 to 110 yields a shift of 5 in node space,
        // which the scale turns back into 10.
        toNode.tx = toNode.ty = 0;
    }
    const float flip = c.yCoordFlipped < 0 ? -1.f : 1.f;

    batch_.clear();
    for (const Particle& p : particles) {
        Vec2 pos(p.position.x, p.position.y * flip);
        if (compensate) pos -= toNode.apply(now - p.birthOrigin);
        const float h = p.size * 0.5f;
        // Sprite rotation is clockwise; in y-up space that is a negative angle.
        const float r = degreesToRadians(p.rotation * flip);
        const float cs = std::cos(r), sn = std::sin(r);
        // Turns an offset clockwise by r around the particle's centre: at 90 degrees the top-left
        // corner (-h, h) lands at (h, h), the top right.
        auto corner = [&](float x, float y) { return Vec2(pos.x + x * cs + y * sn, pos.y - x * sn + y * cs); };
        // Clamping comes first because converting an out-of-range float to uint8_t is undefined.
        // Adding 0.5 rounds to nearest, so 0.5 becomes 128 and 1 stays 255.
        Color4B color(static_cast<uint8_t>(std::clamp(p.color.r, 0.f, 1.f) * 255 + 0.5f),
                      static_cast<uint8_t>(std::clamp(p.color.g, 0.f, 1.f) * 255 + 0.5f),
                      static_cast<uint8_t>(std::clamp(p.color.b, 0.f, 1.f) * 255 + 0.5f),
                      static_cast<uint8_t>(std::clamp(p.color.a, 0.f, 1.f) * 255 + 0.5f));
        if (color.a == 0 || h <= 0) continue;
        Vec2 bl = corner(-h, -h), br = corner(h, -h), tr = corner(h, h), tl = corner(-h, h);
        // Bottom corners take v = 1 and top corners v = 0, so the picture's first row is at the
        // top.
        const Vertex q[4] = {
            {bl.x, bl.y, 0, 1, color}, {br.x, br.y, 1, 1, color}, {tr.x, tr.y, 1, 0, color}, {tl.x, tl.y, 0, 0, color}};
        batch_.addQuad(q);
    }
    // The quads are still in node space, so nodeToWorld goes along with them.
    batch_.submit(renderer, TriangleBatch::Look::of(*this, texture_.get(), nodeToWorld, blend_));
}

} // namespace stage
