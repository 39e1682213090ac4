#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/TriangleBatch.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystemConfig.h"
#include "engine/scene/ParticleSystemSimulation.h"

#include <memory>
#include <string>

namespace stage {

class Texture;

/// A particle effect from a particle property list. The node's position is the emitter; particles
/// are simulated in its space (y up) and drawn as upright textured quads in one batch. A system
/// starts emitting as soon as it is made and updates itself every frame while on the tree.
///
/// The file is read once and shared by every system made from it. Its texture is `textureFileName`
/// relative to the file's folder (or, failing that, its base name there), else the embedded picture,
/// else a built-in soft dot; every fallback is logged with the file and the reason.
class ParticleSystem : public Node {
  public:
    /// Null (and a logged error naming the file and the fault) when the file is missing or malformed.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithConfig(std::shared_ptr<const ParticleSystemConfig> config);

    bool initWithFile(const std::string& plistFile);
    bool initWithConfig(std::shared_ptr<const ParticleSystemConfig> config);

    /// Emission on and the duration clock at 0; particles alive stay.
    void start();
    /// Emission off; particles alive finish their lives.
    void stopSystem();
    /// Every particle removed and emission restarted.
    void resetSystem();
    bool isActive() const { return simulation_->isActive(); }
    std::size_t getParticleCount() const { return simulation_->getParticleCount(); }
    /// Removes the node from its parent once it has stopped and its last particle died. Default false.
    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    /// Reseeds this system's generator (systems otherwise take seeds in order of creation).
    void setSeed(uint64_t seed) { simulation_->setSeed(seed); }
    void setPositionType(ParticleSystemConfig::PositionType type) { positionType_ = type; }
    ParticleSystemConfig::PositionType getPositionType() const { return positionType_; }
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }
    /// The particle picture (null without a renderer, e.g. in logic tests).
    Texture* getTexture() const { return texture_.get(); }
    void setTexture(Texture* texture);

    const ParticleSystemConfig& getConfig() const { return simulation_->config(); }
    const ParticleSystemSimulation& getSimulation() const { return *simulation_; }

    /// Advances the simulation by `dt` seconds; the scheduler calls it every frame.
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    /// Forgets the files read so far (tests, or content changed on disk).
    static void purgeCachedConfigs();
    /// Forgets the files that no particle system uses any more. Read files are otherwise kept for the
    /// run; the director has this done once the scene it replaced is gone.
    static void purgeUnusedConfigs();

  protected:
    ParticleSystem();
    template <class T, class... A> friend T* createWithInit(A&&...);

  private:
    void loadTexture();
    Vec2 emitterOrigin() const;

    std::unique_ptr<ParticleSystemSimulation> simulation_;
    RefPtr<Texture> texture_;
    BlendMode blend_ = BlendMode::Normal;
    ParticleSystemConfig::PositionType positionType_ = ParticleSystemConfig::PositionType::Free;
    bool autoRemove_ = false;
    TriangleBatch batch_;
};

} // namespace stage
