/*
 * Loads skeleton JSON and its atlas on first request and hands out shared pointers to the results.
 * getSkeletonData looks in skeletons_ and falls back to loadPrivate, which gets the atlas through
 * getAtlas and reads the JSON against it. Each entry holds its atlas as well as its data, so an
 * atlas stays alive as long as a skeleton read from it. Failures go to LoadFailures instead of the
 * maps, and both loaders ask it before they touch a file again.
 */
#include "engine/services/SkeletonDataCache.h"

#include "engine/base/Log.h"
#include "engine/render/AtlasTextureLoader.h"
#include "engine/services/FileUtils.h"
#include "engine/services/LoadFailures.h"

#include "spine/Atlas.h"
#include "spine/SkeletonData.h"
#include "spine/SkeletonJson.h"

namespace stage {

SkeletonDataCache::Entry::~Entry() {
    data.reset(); // attachments point into the atlas: drop them first
}

SkeletonDataCache* SkeletonDataCache::getInstance() {
    // Never destroyed, so no atlas is freed after the texture cache or the loader at exit.
    static auto* cache = new SkeletonDataCache;
    return cache;
}

std::string SkeletonDataCache::resolve(const std::string& file, const char* what) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(file);
    if (full.empty() && LoadFailures::remember(std::string("skeleton ") + what + ":" + file))
        logError("skeleton %s '%s': file not found", what, file.c_str());
    return full;
}

std::shared_ptr<spine::Atlas> SkeletonDataCache::getAtlas(const std::string& atlasFile) {
    // The prefix keeps this failure apart from the "skeleton atlas:" one that resolve records for
    // a file that isn't found.
    const std::string key = "atlas:" + atlasFile;
    if (auto it = atlases_.find(atlasFile); it != atlases_.end()) return it->second;
    if (LoadFailures::hasFailed(key)) return nullptr;
    std::string full = resolve(atlasFile, "atlas");
    std::string error;
    std::unique_ptr<spine::Atlas> atlas;
    if (!full.empty()) {
        atlas = spine::Atlas::loadFile(full, AtlasTextureLoader::getInstance(), &error);
        if (!atlas) logError("skeleton atlas '%s': %s", atlasFile.c_str(), error.c_str());
    }
    if (!atlas) {
        LoadFailures::remember(key);
        return nullptr;
    }
    std::shared_ptr<spine::Atlas> shared(std::move(atlas));
    atlases_[atlasFile] = shared;
    return shared;
}

std::shared_ptr<SkeletonDataCache::Entry> SkeletonDataCache::loadPrivate(const std::string& jsonFile,
                                                                         const std::string& atlasFile, float scale) {
    const std::string failKey = "json:" + jsonFile + "|" + atlasFile + "|" + std::to_string(scale);
    if (LoadFailures::hasFailed(failKey)) return nullptr;
    std::shared_ptr<spine::Atlas> atlas = getAtlas(atlasFile);
    // Without an atlas the path stays empty, so the read is skipped and the failure is remembered
    // below; nothing is logged here for the atlas.
    std::string full = atlas ? resolve(jsonFile, "file") : std::string();
    std::unique_ptr<spine::SkeletonData> data;
    if (!full.empty()) {
        spine::SkeletonJson reader(*atlas);
        reader.setScale(scale);
        data = reader.readFile(full);
        if (!data)
            logError("skeleton '%s' (atlas '%s'): %s", jsonFile.c_str(), atlasFile.c_str(), reader.error().c_str());
    }
    if (!data) {
        LoadFailures::remember(failKey);
        return nullptr;
    }
    auto entry = std::make_shared<Entry>();
    entry->atlas = std::move(atlas);
    entry->data = std::move(data);
    entry->jsonPath = full;
    entry->atlasPath = FileUtils::getInstance()->fullPathForFilename(atlasFile);
    entry->scale = scale;
    return entry;
}

SkeletonDataCache::EntryPtr SkeletonDataCache::getSkeletonData(const std::string& jsonFile,
                                                               const std::string& atlasFile, float scale) {
    // The scale is part of the key, so one JSON file asked for at 1 and at 0.5 gives two entries
    // that share a single atlas.
    auto key = std::make_tuple(jsonFile, atlasFile, scale);
    if (auto it = skeletons_.find(key); it != skeletons_.end()) return it->second;
    std::shared_ptr<Entry> entry = loadPrivate(jsonFile, atlasFile, scale);
    if (!entry) return nullptr;
    skeletons_[key] = entry;
    return entry;
}

void SkeletonDataCache::removeUnused() {
    // Skeletons go before atlases because each entry holds a reference to its atlas. An atlas used
    // by one idle entry counts 2 here; erasing the entry brings it to 1, and the second loop then
    // drops it in the same call.
    for (auto it = skeletons_.begin(); it != skeletons_.end();)
        it = it->second.use_count() == 1 ? skeletons_.erase(it) : std::next(it);
    for (auto it = atlases_.begin(); it != atlases_.end();)
        it = it->second.use_count() == 1 ? atlases_.erase(it) : std::next(it);
}

void SkeletonDataCache::removeAll() {
    skeletons_.clear();
    atlases_.clear();
}

} // namespace stage
