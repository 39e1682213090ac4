#include "game/data/SkeletonLoader.h"

#include "engine/base/Log.h"

namespace {
struct Backend {
    SkeletonLoader::Load load;
    SkeletonLoader::SetAnimation setAnimation;
    SkeletonLoader::ReadAtlas readAtlas;
};

Backend& backend() {
    static Backend b;
    return b;
}
} // namespace

void SkeletonLoader::install(Load load, SetAnimation setAnimation, ReadAtlas readAtlas) {
    backend() = Backend{std::move(load), std::move(setAnimation), std::move(readAtlas)};
}

stage::Node* SkeletonLoader::load(const std::string& json, const std::string& atlas, float scale) {
    if (!backend().load) {
        stage::logError("SkeletonLoader: no skeleton backend to load %s / %s", json.c_str(), atlas.c_str());
        return nullptr;
    }
    stage::Node* node = backend().load(json, atlas, scale);
    if (!node) stage::logError("SkeletonLoader: %s / %s did not load", json.c_str(), atlas.c_str());
    return node;
}

void SkeletonLoader::setAnimation(stage::Node* skeleton, int track, const std::string& animation, bool loop) {
    if (skeleton && backend().setAnimation) backend().setAnimation(skeleton, track, animation, loop);
}

bool SkeletonLoader::readAtlas(const std::string& atlas, std::vector<stage::AtlasRegionDesc>& regions,
                               std::string& error) {
    regions.clear();
    if (!backend().readAtlas) {
        error = atlas + ": no atlas reader installed";
        return false;
    }
    return backend().readAtlas(atlas, regions, error);
}
