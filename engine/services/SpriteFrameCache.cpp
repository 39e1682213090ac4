/*
 * Fills a name-to-frame map from atlas regions or sprite-sheet property lists and looks frames up
 * in it. Both sources are converted to the form SpriteFrame::create takes and end in
 * addSpriteFrame, which also clears a name from the set of reported misses. Frames are created
 * with a texture path only, so filling the cache loads no pictures.
 */
#include "engine/services/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

#include <charconv>
#include <vector>

namespace stage {

namespace {

// "{1,2}" or "{{1,2},{3,4}}": every number in order, C locale.
std::vector<float> numbersIn(const std::string& s) {
    std::vector<float> out;
    const char* p = s.data();
    const char* end = p + s.size();
    while (p < end) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '.') {
            float v = 0;
            auto r = std::from_chars(p, end, v);
            // One malformed number, such as a lone "-", discards the whole list, so the callers'
            // size checks treat the text as absent instead of using shifted values.
            if (r.ec != std::errc()) return {};
            out.push_back(v);
            p = r.ptr;
        } else {
            ++p;
        }
    }
    return out;
}

// Returns the value of the first name present, so the order of the names is their priority.
const Value* field(const ValueMap& m, std::initializer_list<const char*> names) {
    for (const char* n : names) {
        auto it = m.find(n);
        if (it != m.end()) return &it->second;
    }
    return nullptr;
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return &instance;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    frames_[name] = frame;
    // If the frame is removed later, the next lookup that misses is logged again.
    reportedMissing_.erase(name);
}

void SpriteFrameCache::addSpriteFramesFromAtlasRegions(const std::vector<AtlasRegionDesc>& regions,
                                                       const std::string& texturePath) {
    // Worked example for the offset: a 40x20 region at trim offset (10, 5) in a 100x60 picture
    // gets x = 10 + 20 - 50 = -20 and y = 5 + 10 - 30 = -15, so it sits left of and below the
    // centre.
    for (const auto& r : regions) {
        float ow = static_cast<float>(r.originalWidth > 0 ? r.originalWidth : r.width);
        float oh = static_cast<float>(r.originalHeight > 0 ? r.originalHeight : r.height);
        float w = static_cast<float>(r.width), h = static_cast<float>(r.height);
        // Atlases measure the trim from the bottom-left of the untrimmed picture; frames from its centre.
        Vec2 offset{r.offsetX + w / 2 - ow / 2, r.offsetY + h / 2 - oh / 2};
        Rect rect{static_cast<float>(r.x), static_cast<float>(r.y), w, h};
        addSpriteFrame(SpriteFrame::create(texturePath, rect, r.rotated, offset, Size{ow, oh}), r.name);
    }
}

int SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    FileUtils* fu = FileUtils::getInstance();
    ValueMap dict = fu->getValueMapFromFile(plistPath);
    if (dict.empty()) return 0; // already logged
    auto framesIt = dict.find("frames");
    if (framesIt == dict.end() || framesIt->second.getType() != Value::Type::Map) {
        logError("sprite sheet %s has no \"frames\" dictionary", plistPath.c_str());
        return 0;
    }
    std::string texture;
    auto meta = dict.find("metadata");
    if (meta != dict.end()) {
        const Value* t = field(meta->second.asValueMap(), {"realTextureFileName", "textureFileName"});
        if (t) texture = t->asString();
    }
    auto slash = plistPath.rfind('/');
    std::string folder = slash == std::string::npos ? "" : plistPath.substr(0, slash + 1);
    if (texture.empty()) {
        // A dot counts as an extension only after the last slash: "ui/sheet.plist" becomes
        // "ui/sheet.png", but "ui.v2/sheet" keeps its folder name and becomes "ui.v2/sheet.png".
        auto dot = plistPath.rfind('.');
        texture = (dot == std::string::npos || (slash != std::string::npos && dot < slash) ? plistPath
                                                                                           : plistPath.substr(0, dot)) +
                  ".png";
    } else if (texture.find('/') == std::string::npos) {
        // A bare file name is taken to lie beside the property list; a name that contains a slash
        // is used as it stands.
        texture = folder + texture;
    }
    // Collected first so one bad entry leaves the cache untouched.
    std::vector<std::pair<std::string, RefPtr<SpriteFrame>>> made;
    for (const auto& [name, v] : framesIt->second.asValueMap()) {
        const ValueMap& f = v.asValueMap();
        std::vector<float> rect, offset, source;
        bool rotated = false;
        // Text layout: a rectangle such as "{{2,4},{30,40}}" is read as 2, 4, 30, 40.
        if (const Value* r = field(f, {"frame", "textureRect"})) {
            rect = numbersIn(r->asString());
            if (const Value* o = field(f, {"offset", "spriteOffset"})) offset = numbersIn(o->asString());
            if (const Value* s = field(f, {"sourceSize", "spriteSourceSize"})) source = numbersIn(s->asString());
            if (const Value* ro = field(f, {"rotated", "textureRotated"})) rotated = ro->asBool();
        } else if (field(f, {"width"})) {
            // Layout with separate number fields. Missing positions become 0; a missing height
            // also becomes 0, which the rectangle check below rejects.
            rect = {f.count("x") ? f.at("x").asFloat() : 0, f.count("y") ? f.at("y").asFloat() : 0,
                    f.at("width").asFloat(), f.count("height") ? f.at("height").asFloat() : 0};
            offset = {f.count("offsetX") ? f.at("offsetX").asFloat() : 0,
                      f.count("offsetY") ? f.at("offsetY").asFloat() : 0};
            if (f.count("originalWidth"))
                source = {f.at("originalWidth").asFloat(),
                          f.count("originalHeight") ? f.at("originalHeight").asFloat() : 0};
        }
        // Also catches an entry that matches neither layout, since its list is still empty.
        if (rect.size() != 4 || rect[2] <= 0 || rect[3] <= 0) {
            logError("sprite sheet %s: frame \"%s\" has no usable rectangle", plistPath.c_str(), name.c_str());
            return 0;
        }
        // Anything but exactly two numbers counts as no offset. An unusable source size likewise
        // becomes an empty Size, which SpriteFrame::init replaces with the rectangle's size.
        Vec2 off = offset.size() == 2 ? Vec2{offset[0], offset[1]} : Vec2{};
        Size src = source.size() == 2 ? Size{source[0], source[1]} : Size{};
        made.emplace_back(name,
                          SpriteFrame::create(texture, Rect{rect[0], rect[1], rect[2], rect[3]}, rotated, off, src));
    }
    for (auto& [name, frame] : made) addSpriteFrame(frame.get(), name);
    return static_cast<int>(made.size());
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it != frames_.end()) return it->second.get();
    // insert reports true only for a name not yet in the set, which limits the log to one line per
    // missing name.
    if (reportedMissing_.insert(name).second) logError("sprite frame \"%s\" is not in the cache", name.c_str());
    return nullptr;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    reportedMissing_.clear();
}

void SpriteFrameCache::removeSpriteFramesFromTexture(const std::string& texturePath) {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // Paths are compared as plain text, so a content name doesn't match a frame stored under
        // the full path of the same file.
        if (it->second->getTexturePath() == texturePath) it = frames_.erase(it);
        else ++it;
    }
}

void SpriteFrameCache::releaseUnusedTextures() {
    // A count of 1 is the cache's own reference. Run this before
    // TextureCache::removeUnusedTextures, because a frame that still holds its picture keeps that
    // texture's count above 1.
    for (auto& [name, frame] : frames_)
        if (frame->getReferenceCount() == 1) frame->releaseLoadedTexture();
}

} // namespace stage
