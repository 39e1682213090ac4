#include "engine/director/UnusedResources.h"

#include "engine/render/AtlasTextureLoader.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/SkeletonDataCache.h"
#include "engine/services/SpriteFrameCache.h"
#include "engine/services/TextureCache.h"

#include <string>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace stage {

void releaseUnusedResources() {
    // Holders first, so the textures they held are free to go in the last step.
    ParticleSystem::purgeUnusedConfigs();
    SkeletonDataCache::getInstance()->removeUnused();
    SpriteFrameCache::getInstance()->releaseUnusedTextures();
    TextureCache::getInstance()->removeUnusedTextures([](const std::string& key) {
        // Skeletons ask for their pages (and the dark twins kept beside them) by name on every draw.
        static const std::string twin = " (dark)";
        if (AtlasTextureLoader::isPageInUse(key)) return true;
        return key.size() > twin.size() && key.compare(key.size() - twin.size(), twin.size(), twin) == 0 &&
               AtlasTextureLoader::isPageInUse(key.substr(0, key.size() - twin.size()));
    });
    AudioEngine::releaseUnused();
#ifdef __GLIBC__
    // Freed pictures leave holes in the heap; hand whole free pages back so the process shrinks.
    malloc_trim(0);
#endif
}

} // namespace stage
