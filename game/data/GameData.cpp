/*
 * Answers level lookups from a catalogue loaded once, and gives scenes helpers for fitting nodes
 * to the window and building frame animations. Lookups walk the nested dictionaries key by key; a
 * gap yields an empty dictionary, so callers test for emptiness. The layout helpers have an order:
 * a layer is rescaled first, then a background inside it is made to cover the window, because that
 * step reads the layer's scale. Atlas regions must be in the sprite-frame cache before an
 * animation asks for them by name.
 */
#include "game/data/GameData.h"

#include "game/data/Resources.h"
#include "game/data/SkeletonLoader.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/scene/Node.h"
#include "engine/services/FileUtils.h"
#include "engine/services/LoadFailures.h"
#include "engine/services/SpriteFrameCache.h"
#include "engine/time/Animate.h"
#include "engine/time/Animation.h"
#include "engine/time/RepeatForever.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {
GameData* instance = nullptr;

// The dictionary under `key`, or an empty one logged with `where` (the path walked so far).
const stage::ValueMap& mapAt(const stage::ValueMap& map, const std::string& key, const std::string& where) {
    // Static because a reference to it is returned and must outlive the call.
    static const stage::ValueMap empty;
    auto it = map.find(key);
    if (it == map.end() || it->second.getType() != stage::Value::Type::Map) {
        // Every scene asks again; the gap in the catalogue is said once.
        if (stage::LoadFailures::remember(std::string("GameData:") + where + key))
            stage::logError("GameData: %s has no dictionary %s%s", DATAPATH::GAME_DATA, where.c_str(), key.c_str());
        return empty;
    }
    return it->second.asValueMap();
}

std::string buildingKey(int building) { return "Building" + std::to_string(building); }
} // namespace

GameData* GameData::getInstance() {
    // A failed allocation leaves the pointer null, so the caller gets null and the next call tries
    // again.
    if (!instance) {
        instance = new (std::nothrow) GameData();
        if (instance) instance->init();
    }
    return instance;
}

GameData::~GameData() = default;

bool GameData::init() {
    catalogue = stage::FileUtils::getInstance()->getValueMapFromFile(DATAPATH::GAME_DATA);
    designSize = stage::Size(1920, 1080);
    return true;
}

stage::ValueMap GameData::getBuilding(int building) const { return mapAt(catalogue, buildingKey(building), ""); }

stage::ValueMap GameData::getLevelFromBuilding(int building, int level) const {
    const std::string b = buildingKey(building);
    const stage::ValueMap& levels = mapAt(catalogue, b, "");
    // A missing building was reported by the lookup above, so no second message about the level
    // follows. A building that exists but holds no levels also ends here, without a message.
    if (levels.empty()) return {};
    return mapAt(levels, "Level" + std::to_string(level), b + "/");
}

stage::Node* GameData::createVehicleOfLevel(int building, int level) const {
    const stage::ValueMap data = getLevelFromBuilding(building, level);
    auto it = data.find("Vehicle");
    const std::string vehicle = it == data.end() ? std::string() : it->second.asString();
    // An absent entry and an empty string are treated alike.
    if (vehicle.empty()) {
        stage::logError("GameData: %s Building%d/Level%d has no \"Vehicle\"", DATAPATH::GAME_DATA, building, level);
        return nullptr;
    }
    const std::string base = SKELETON::VEHICLES_DIR + vehicle;
    return SkeletonLoader::load(base + ".json", base + ".atlas", 1.0f);
}

void GameData::rescale(stage::Node* node, float) {
    stage::View* view = stage::Director::getInstance()->getView();
    if (!node || !view) {
        stage::logError("GameData::rescale: %s", node ? "no view to fit to" : "null node");
        return;
    }
    const stage::Size frame = view->getFrameSize();
    const float factorX = frame.width / 1920.0f;
    const float factorY = frame.height / 1080.0f;
    stage::log("actualWinSize: %f actualWinSize: %f", frame.width, frame.height);
    stage::log("factorX: %f factorY: %f", factorX, factorY);
    // A 2400 × 1080 frame gives factors 1.25 and 1, so the scale is 1 and 480 pixels of width stay
    // free.
    const float scale = factorX < factorY ? factorX : factorY;
    node->setScale(scale, scale);
    node->setAnchorPoint(stage::Vec2(0, 0));
    stage::log("scalex: %f scaley: %f", node->getScaleX(), node->getScaleY());
}

void GameData::cover(stage::Node* background, const stage::Node* layer, float minScale) {
    if (!background || !layer) return;
    const stage::Size window = stage::Director::getInstance()->getWinSize();
    // Converts the window to layer units, so the layer needs its final, non-zero scale before this
    // call. At scale 0.5, a 960-pixel window is 1920 units wide.
    const stage::Size visible(window.width / layer->getScaleX(), window.height / layer->getScaleY());
    const stage::Size picture = background->getContentSize();
    float scale = minScale;
    // Each axis can only raise the scale. A 1920 × 1080 picture in a visible area of 2400 × 1080
    // gets 1.25 and becomes 2400 × 1350, with 270 units cropped at the top.
    if (picture.width > 0) scale = std::max(scale, visible.width / picture.width);
    if (picture.height > 0) scale = std::max(scale, visible.height / picture.height);
    background->setScale(scale);
    background->setAnchorPoint(stage::Vec2(0.5f, 0));
    background->setPosition(visible.width / 2, 0);
}

// Skips flags, width and precision, then judges the conversion letter: "pet%02d" gives 1, "100%%"
// gives 0, and "%ld" gives -1 because a length modifier is not accepted.
int GameData::countIntConversions(const char* format) {
    if (!format) return -1;
    int count = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0", *p)) ++p;
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9') ++p;
        }
        // The end of the string is tested first, since strchr would also match the terminating
        // zero. A lone "%" at the end therefore gives -1.
        if (!*p || !std::strchr("diouxX", *p)) return -1;
        ++count;
    }
    return count;
}

stage::Action* GameData::createAnimation(const char* format, int first, int last, bool loop, float delay) {
    stage::SpriteFrameCache* cache = stage::SpriteFrameCache::getInstance();
    stage::Vector<stage::Ref*> frames;
    if (first <= last && countIntConversions(format) != 1) {
        stage::logError("GameData::createAnimation: frame name format \"%s\" must hold exactly one integer conversion",
                        format ? format : "(null)");
        // An empty range makes the loop below run zero times, so the caller still gets an action.
        first = 1;
        last = 0;
    }
    for (int i = first; i <= last; ++i) {
        char name[64];
        const int length = std::snprintf(name, sizeof name, format, i);
        // snprintf returns the length the full name needs, so 63 fits with its terminator and 64
        // means it was cut.
        if (length < 0 || length >= static_cast<int>(sizeof name)) {
            stage::logError("GameData::createAnimation: frame name from \"%s\" with %d is 64 characters or more",
                            format, i);
            continue;
        }
        if (stage::SpriteFrame* frame = cache->getSpriteFrameByName(name)) frames.pushBack(frame);
        if (i == last) break; // last may be INT_MAX
    }
    stage::Animation* animation = stage::Animation::create(frames, delay, 1);
    stage::Animate* animate = stage::Animate::create(animation);
    // The animation itself is set to play once; looping comes from this wrapper.
    if (loop) return stage::RepeatForever::create(animate);
    return animate;
}

int GameData::loadSpineAtlas(const std::string& atlasPath, const std::string& texturePath) {
    std::vector<stage::AtlasRegionDesc> regions;
    std::string error;
    if (!SkeletonLoader::readAtlas(atlasPath, regions, &error)) {
        stage::logError("GameData::loadSpineAtlas: %s", error.c_str());
        return 0;
    }
    stage::SpriteFrameCache::getInstance()->addSpriteFramesFromAtlasRegions(regions, texturePath);
    // The length of the parsed list, which is 0 for an atlas without regions too.
    return static_cast<int>(regions.size());
}
