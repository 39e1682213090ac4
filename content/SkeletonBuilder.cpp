/*
 * Collects bones, slots, skins and animations in memory, then turns them into skeleton JSON beside
 * a packed atlas. Adding a region also records its picture size and hands the picture to the
 * atlas, and the JSON later takes attachment sizes and setup bounds from that record. Animation
 * calls append timelines that stay untyped key lists until the JSON is made, where the timeline's
 * type decides which fields are written. Parents must be added before their children, because
 * positions are summed in one pass.
 */
#include "content/SkeletonBuilder.h"

#include "content/PngFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace content {

using nlohmann::ordered_json;

void SkeletonAnimation::rotate(const std::string& bone, const std::vector<std::pair<double, double>>& keys) {
    Timeline tl{false, bone, "rotate", {}};
    // The angle goes into the first value; the second is unused for rotations.
    for (const auto& [t, v] : keys) tl.keys.push_back({t, v, 0, "", false});
    timelines_.push_back(std::move(tl));
}

void SkeletonAnimation::xyTimeline(const std::string& bone, const char* type, const std::vector<XYKey>& keys) {
    Timeline tl{false, bone, type, {}};
    for (const XYKey& k : keys) tl.keys.push_back({k[0], k[1], k[2], "", false});
    timelines_.push_back(std::move(tl));
}

void SkeletonAnimation::translate(const std::string& bone, const std::vector<XYKey>& keys) {
    xyTimeline(bone, "translate", keys);
}

void SkeletonAnimation::scale(const std::string& bone, const std::vector<XYKey>& keys) {
    xyTimeline(bone, "scale", keys);
}

void SkeletonAnimation::attachment(const std::string& slot, const std::vector<std::pair<double, std::string>>& keys) {
    Timeline tl{true, slot, "attachment", {}};
    // An empty name is flagged here so that the JSON gets a null, which clears the slot, and not
    // an empty string.
    for (const auto& [t, name] : keys) tl.keys.push_back({t, 0, 0, name, name.empty()});
    timelines_.push_back(std::move(tl));
}

void SkeletonAnimation::rgba(const std::string& slot, const std::vector<std::pair<double, std::string>>& keys) {
    Timeline tl{true, slot, "rgba", {}};
    for (const auto& [t, c] : keys) tl.keys.push_back({t, 0, 0, c, false});
    timelines_.push_back(std::move(tl));
}

void SkeletonAnimation::event(double t, const std::string& name) { events_.push_back({t, name}); }

void SkeletonBuilder::bone(const std::string& name, const std::string& parent, double x, double y, double rotation,
                           double length) {
    bones_.push_back({name, parent, x, y, rotation, length});
}

void SkeletonBuilder::slot(const std::string& name, const std::string& bone, const std::string& attachment,
                           const std::string& color) {
    slots_.push_back({name, bone, attachment, color});
}

void SkeletonBuilder::skin(const std::string& name) {
    if (skins_.find(name) == skins_.end()) {
        skinOrder_.push_back(name);
        // Indexing creates the empty list, so a skin without attachments is still written. The
        // separate order list is needed because the map sorts by name.
        skins_[name];
    }
}

void SkeletonBuilder::region(const std::string& skinName, const std::string& slot, const std::string& key,
                             const std::string& regionName, CanvasPtr picture, double x, double y, double rotation,
                             const std::string& color) {
    skin(skinName);
    // The first picture given for a region name wins. Later calls with that name reuse its size
    // and atlas entry, even when they pass another picture, so different art needs a different
    // region name.
    if (picture && regionSizes_.find(regionName) == regionSizes_.end()) {
        regionSizes_[regionName] = {picture->width(), picture->height()};
        atlas_.add(regionName, picture);
    }
    // A region that has had no picture yet gets a size of 1 by 1. The size is copied into the
    // attachment now, so a picture added later does not correct it.
    const auto size = regionSizes_.count(regionName) ? regionSizes_.at(regionName) : std::pair<int, int>{1, 1};
    skins_[skinName].push_back({slot, key, regionName, color, x, y, rotation, double(size.first), double(size.second)});
}

SkeletonAnimation& SkeletonBuilder::animation(const std::string& name) {
    // Asking again for a name returns the same animation, so further calls add to its timelines.
    // The linear search keeps creation order for the output.
    for (auto& [n, a] : animations_)
        if (n == name) return a;
    animations_.emplace_back(name, SkeletonAnimation{});
    return animations_.back().second;
}

bool SkeletonBuilder::hasBone(const std::string& name) const {
    return std::any_of(bones_.begin(), bones_.end(), [&](const Bone& b) { return b.name == name; });
}

// Keeps three decimals, so 0.12345 is written as 0.123.
static double round3(double v) { return std::round(v * 1000.0) / 1000.0; }

std::string SkeletonBuilder::json() const {
    // The ordered type writes members in the order they are set here; plain json would sort them
    // by name.
    ordered_json root;
    // Setup-pose bounds from bone translations (our skeletons keep rotations off the bones that carry pictures).
    std::map<std::string, std::pair<double, double>> world;
    for (const Bone& b : bones_) {
        // Reads the parent's finished sum. A parent listed after its child would still count as
        // (0, 0) here and shift the bounds.
        const auto p = b.parent.empty() ? std::pair<double, double>{0, 0} : world[b.parent];
        world[b.name] = {p.first + b.x, p.second + b.y};
    }
    std::map<std::string, std::string> slotBone;
    for (const Slot& s : slots_) slotBone[s.name] = s.bone;
    // Inverted limits, so the first attachment found replaces all four.
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const Slot& s : slots_) {
        if (s.attachment.empty()) continue;
        for (const auto& [skinName, list] : skins_) {
            for (const Attachment& a : list) {
                // Only what the slot shows in the setup pose counts, but in every skin, so the
                // bounds cover the largest variant.
                if (a.slot != s.name || a.key != s.attachment) continue;
                const auto p = world[s.bone];
                // Attachments are centred on their position: at x 10 with width 40, one reaches
                // from -10 to 30.
                minX = std::min(minX, p.first + a.x - a.width / 2);
                maxX = std::max(maxX, p.first + a.x + a.width / 2);
                minY = std::min(minY, p.second + a.y - a.height / 2);
                maxY = std::max(maxY, p.second + a.y + a.height / 2);
            }
        }
    }
    // With nothing visible the limits are still inverted; zeros avoid a huge negative width and
    // height.
    if (minX > maxX) minX = minY = maxX = maxY = 0;
    root["skeleton"] = {{"hash", "lumaro"},
                        {"spine", "4.2.0"},
                        {"x", round3(minX)},
                        {"y", round3(minY)},
                        {"width", round3(maxX - minX)},
                        {"height", round3(maxY - minY)},
                        {"images", "./images/"},
                        {"audio", ""}};
    ordered_json bones = ordered_json::array();
    for (const Bone& b : bones_) {
        ordered_json j;
        j["name"] = b.name;
        // Parent, length, position and rotation are left out when empty or zero, since readers
        // take a missing field as that default.
        if (!b.parent.empty()) j["parent"] = b.parent;
        if (b.length != 0) j["length"] = round3(b.length);
        if (b.x != 0) j["x"] = round3(b.x);
        if (b.y != 0) j["y"] = round3(b.y);
        if (b.rotation != 0) j["rotation"] = round3(b.rotation);
        bones.push_back(j);
    }
    root["bones"] = bones;
    ordered_json slots = ordered_json::array();
    for (const Slot& s : slots_) {
        ordered_json j;
        j["name"] = s.name;
        j["bone"] = s.bone;
        if (!s.color.empty()) j["color"] = s.color;
        if (!s.attachment.empty()) j["attachment"] = s.attachment;
        slots.push_back(j);
    }
    root["slots"] = slots;
    ordered_json skins = ordered_json::array();
    std::vector<std::string> order = skinOrder_;
    // The shared skin comes first so every runtime finds it as the default.
    std::stable_partition(order.begin(), order.end(), [](const std::string& s) { return s == "default"; });
    for (const std::string& name : order) {
        ordered_json sk;
        sk["name"] = name;
        ordered_json atts = ordered_json::object();
        for (const Attachment& a : skins_.at(name)) {
            ordered_json j;
            // Without a name a reader looks up the region by the attachment key, so the name is
            // needed only when the two differ.
            if (a.region != a.key) j["name"] = a.region;
            if (a.x != 0) j["x"] = round3(a.x);
            if (a.y != 0) j["y"] = round3(a.y);
            if (a.rotation != 0) j["rotation"] = round3(a.rotation);
            j["width"] = a.width;
            j["height"] = a.height;
            if (!a.color.empty()) j["color"] = a.color;
            // Slot and key together identify an attachment within a skin; adding the same pair
            // again replaces the earlier one.
            atts[a.slot][a.key] = j;
        }
        sk["attachments"] = atts;
        skins.push_back(sk);
    }
    root["skins"] = skins;
    std::set<std::string> eventNames;
    // Animations may only use events declared at the top level. The set merges repeats, so an
    // event fired in several animations is declared once.
    for (const auto& [n, a] : animations_)
        for (const auto& e : a.events()) eventNames.insert(e.second);
    if (!eventNames.empty()) {
        ordered_json ev = ordered_json::object();
        for (const std::string& e : eventNames) ev[e] = ordered_json::object();
        root["events"] = ev;
    }
    ordered_json anims = ordered_json::object();
    for (const auto& [name, a] : animations_) {
        ordered_json j = ordered_json::object();
        for (const SkeletonAnimation::Timeline& tl : a.timelines()) {
            ordered_json keys = ordered_json::array();
            for (const SkeletonAnimation::Key& k : tl.keys) {
                ordered_json key;
                // A missing time means 0, so a first key at the start carries none.
                if (k.t != 0) key["time"] = round3(k.t);
                if (tl.type == "rotate") {
                    key["value"] = round3(k.a);
                } else if (tl.type == "translate") {
                    key["x"] = round3(k.a);
                    key["y"] = round3(k.b);
                } else if (tl.type == "scale") {
                    key["x"] = round3(k.a);
                    key["y"] = round3(k.b);
                } else if (tl.type == "attachment") {
                    key["name"] = k.isNull ? ordered_json(nullptr) : ordered_json(k.s);
                } else if (tl.type == "rgba") {
                    key["color"] = k.s;
                }
                keys.push_back(key);
            }
            // There is one key list for each target and type. A second rotation of the same bone
            // in one animation replaces the first, so all its keys belong in one call.
            j[tl.slot ? "slots" : "bones"][tl.target][tl.type] = keys;
        }
        // Events sit beside the bone and slot timelines and are written in call order, without
        // sorting, so they must be added in time order.
        if (!a.events().empty()) {
            ordered_json ev = ordered_json::array();
            for (const auto& [t, n] : a.events()) {
                ordered_json k;
                if (t != 0) k["time"] = round3(t);
                k["name"] = n;
                ev.push_back(k);
            }
            j["events"] = ev;
        }
        anims[name] = j;
    }
    root["animations"] = anims;
    return root.dump(1, '\t');
}

bool SkeletonBuilder::write(const std::string& dir, const std::string& base) const {
    // The atlas goes first, and if it fails no JSON is written that would refer to missing pages.
    if (!atlas_.write(dir, base)) return false;
    return writeFile(dir + "/" + base + ".json", json());
}

} // namespace content
