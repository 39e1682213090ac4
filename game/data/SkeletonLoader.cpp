/*
 * Routes skeleton loading, track changes and atlas reading through three replaceable functions
 * held in one process-wide set. The set starts out as the engine's versions; install swaps all
 * three at once and useEngine puts the engine's back. The public calls check that a function is
 * present before calling it, so an empty one ends in null, a skipped call or false.
 */
#include "game/data/SkeletonLoader.h"

#include "engine/base/Log.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/services/LoadFailures.h"
#include "engine/services/SkeletonDataCache.h"
#include "spine/Atlas.h"

namespace {
struct Backend {
    SkeletonLoader::Load load;
    SkeletonLoader::SetAnimation setAnimation;
    SkeletonLoader::ReadAtlas readAtlas;
};

// The engine's skeleton node and atlas reader.
Backend engineBackend() {
    Backend b;
    b.load = [](const std::string& json, const std::string& atlas, float scale) -> stage::Node* {
        stage::SkeletonAnimation* node = stage::SkeletonAnimation::createWithJsonFile(json, atlas, scale);
        // An empty node (already logged) would hide missing content behind a blank hint.
        return node && node->isLoaded() ? node : nullptr;
    };
    b.setAnimation = [](stage::Node* skeleton, int track, const std::string& animation, bool loop) {
        // The interface passes a plain Node, so the cast finds out whether it is the engine's
        // skeleton type; a null or another kind of node is ignored.
        if (auto* node = dynamic_cast<stage::SkeletonAnimation*>(skeleton)) node->setAnimation(track, animation, loop);
    };
    b.readAtlas = [](const std::string& atlas, std::vector<stage::AtlasRegionDesc>& regions, std::string* error) {
        // Holding the shared pointer keeps the parsed atlas alive while its regions are copied
        // below.
        std::shared_ptr<spine::Atlas> parsed = stage::SkeletonDataCache::getInstance()->getAtlas(atlas);
        if (!parsed) {
            if (error) *error = atlas + ": the atlas could not be read (reason logged above)";
            return false;
        }
        for (const auto& region : parsed->regions()) {
            stage::AtlasRegionDesc d;
            d.name = region->name;
            d.x = region->x;
            d.y = region->y;
            d.width = region->width;
            d.height = region->height;
            d.rotated = region->rotated();
            d.offsetX = region->offsetX;
            d.offsetY = region->offsetY;
            d.originalWidth = region->originalWidth;
            d.originalHeight = region->originalHeight;
            regions.push_back(std::move(d));
        }
        return true;
    };
    return b;
}

Backend& backend() {
    // A function-local static is built on first use, so the backend is ready even if another
    // file's static initialiser asks for it.
    static Backend b = engineBackend();
    return b;
}
} // namespace

void SkeletonLoader::install(Load load, SetAnimation setAnimation, ReadAtlas readAtlas) {
    // An omitted readAtlas arrives empty and replaces the engine's reader as well, so atlas reads
    // then return false.
    backend() = Backend{std::move(load), std::move(setAnimation), std::move(readAtlas)};
}

void SkeletonLoader::useEngine() { backend() = engineBackend(); }

stage::Node* SkeletonLoader::load(const std::string& json, const std::string& atlas, float scale) {
    if (!backend().load) {
        stage::logError("SkeletonLoader: no skeleton backend to load %s / %s", json.c_str(), atlas.c_str());
        return nullptr;
    }
    stage::Node* node = backend().load(json, atlas, scale);
    // What remember returns for this json and atlas pair decides only whether a line is logged;
    // the caller gets null either way.
    if (!node && stage::LoadFailures::remember("SkeletonLoader:" + json + "|" + atlas))
        stage::logError("SkeletonLoader: %s / %s did not load", json.c_str(), atlas.c_str());
    return node;
}

void SkeletonLoader::setAnimation(stage::Node* skeleton, int track, const std::string& animation, bool loop) {
    if (skeleton && backend().setAnimation) backend().setAnimation(skeleton, track, animation, loop);
}

bool SkeletonLoader::readAtlas(const std::string& atlas, std::vector<stage::AtlasRegionDesc>& regions,
                               std::string* error) {
    // Cleared before the first check, so a failed read does not leave an earlier atlas's regions
    // in the caller's list, and the engine's reader can simply append.
    regions.clear();
    if (!backend().readAtlas) {
        if (error) *error = atlas + ": no atlas reader installed";
        return false;
    }
    return backend().readAtlas(atlas, regions, error);
}
