#include "game/data/SkeletonLoader.h"

#include "engine/base/Log.h"

namespace {
SkeletonLoader::Load& loadFn() {
    static SkeletonLoader::Load fn;
    return fn;
}
SkeletonLoader::SetAnimation& setAnimationFn() {
    static SkeletonLoader::SetAnimation fn;
    return fn;
}
} // namespace

void SkeletonLoader::install(Load load, SetAnimation setAnimation) {
    loadFn() = std::move(load);
    setAnimationFn() = std::move(setAnimation);
}

stage::Node* SkeletonLoader::load(const std::string& json, const std::string& atlas, float scale) {
    if (!loadFn()) {
        stage::logError("SkeletonLoader: no skeleton backend to load %s / %s", json.c_str(), atlas.c_str());
        return nullptr;
    }
    stage::Node* node = loadFn()(json, atlas, scale);
    if (!node) stage::logError("SkeletonLoader: %s / %s did not load", json.c_str(), atlas.c_str());
    return node;
}

void SkeletonLoader::setAnimation(stage::Node* skeleton, int track, const std::string& animation, bool loop) {
    if (skeleton && setAnimationFn()) setAnimationFn()(skeleton, track, animation, loop);
}
