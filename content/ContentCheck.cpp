#include "content/ContentCheck.h"

#include "content/AtlasFile.h"
#include "content/ContentRequirements.h"
#include "content/ReadFile.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace content {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// --- file kinds ---

std::string pngProblem(const std::string& b) {
    static const unsigned char sig[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() < 33 || std::memcmp(b.data(), sig, 8) != 0 || b.compare(12, 4, "IHDR") != 0)
        return "not a PNG picture";
    if (b.size() < 45 || b.compare(b.size() - 8, 4, "IEND") != 0) return "truncated PNG picture (no end chunk)";
    return "";
}

bool pngSize(const std::string& b, int& w, int& h) {
    if (!pngProblem(b).empty()) return false;
    auto be32 = [&](size_t at) {
        return int((unsigned char)b[at]) << 24 | int((unsigned char)b[at + 1]) << 16 | int((unsigned char)b[at + 2]) << 8 |
               int((unsigned char)b[at + 3]);
    };
    w = be32(16);
    h = be32(20);
    return true;
}

std::string mp3Problem(const std::string& b) {
    if (b.size() >= 3 && b.compare(0, 3, "ID3") == 0) return "";
    if (b.size() >= 4 && (unsigned char)b[0] == 0xff && ((unsigned char)b[1] & 0xe0) == 0xe0) return "";
    return b.empty() ? "empty sound file" : "not an MP3 sound";
}

std::string fontProblem(const std::string& b) {
    if (b.size() >= 12 && (b.compare(0, 4, std::string("\0\1\0\0", 4)) == 0 || b.compare(0, 4, "OTTO") == 0 ||
                           b.compare(0, 4, "true") == 0 || b.compare(0, 4, "ttcf") == 0))
        return "";
    return "not a TrueType or OpenType font";
}

std::string shaderProblem(const std::string& b) {
    return b.find("main") == std::string::npos ? "not a shader (no main function)" : "";
}

// --- property lists ---

struct PValue {
    enum Kind { None, Dict, Array, String, Number, Bool } kind = None;
    std::string text;
    std::map<std::string, PValue> dict;
};

bool readValue(const pugi::xml_node& n, PValue& out, std::string& error) {
    const std::string tag = n.name();
    if (tag == "dict") {
        out.kind = PValue::Dict;
        for (pugi::xml_node k = n.first_child(); k; k = k.next_sibling()) {
            if (k.type() != pugi::node_element) continue;
            if (std::string(k.name()) != "key") {
                error = "a <" + std::string(k.name()) + "> where a <key> belongs";
                return false;
            }
            pugi::xml_node v = k.next_sibling();
            while (v && v.type() != pugi::node_element) v = v.next_sibling();
            if (!v) {
                error = "key " + inQuotes(k.text().get()) + " has no value";
                return false;
            }
            if (!readValue(v, out.dict[k.text().get()], error)) return false;
            k = v;
        }
    } else if (tag == "array") {
        out.kind = PValue::Array;
    } else if (tag == "string") {
        out.kind = PValue::String;
        out.text = n.text().get();
    } else if (tag == "integer" || tag == "real") {
        out.kind = PValue::Number;
        out.text = n.text().get();
        char* end = nullptr;
        std::strtod(out.text.c_str(), &end);
        if (out.text.empty() || *end != '\0') {
            error = "<" + tag + "> " + inQuotes(out.text) + " is not a number";
            return false;
        }
    } else if (tag == "true" || tag == "false") {
        out.kind = PValue::Bool;
        out.text = tag;
    } else if (tag == "date" || tag == "data") {
        out.kind = PValue::String;
    } else {
        error = "unknown element <" + tag + ">";
        return false;
    }
    return true;
}

// The root dictionary of an XML property list, or an error naming the line.
bool readPlist(const std::string& text, PValue& root, std::string& error) {
    pugi::xml_document doc;
    const pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size());
    if (!r) {
        const size_t line = 1 + size_t(std::count(text.begin(), text.begin() + std::min<ptrdiff_t>(r.offset, ptrdiff_t(text.size())), '\n'));
        error = "not a property list (line " + std::to_string(line) + ": " + r.description() + ")";
        return false;
    }
    pugi::xml_node top = doc.child("plist");
    pugi::xml_node value = top ? top.first_child() : doc.first_child();
    while (value && value.type() != pugi::node_element) value = value.next_sibling();
    if (!value || std::string(value.name()) != "dict") {
        error = "a property list whose root is not a dictionary";
        return false;
    }
    if (!readValue(value, root, error)) {
        error = "malformed property list: " + error;
        return false;
    }
    return true;
}

class Checker {
public:
    explicit Checker(std::string dir) : dir_(std::move(dir)) {}

    std::vector<ContentProblem> run() {
        const ContentRequirements& req = contentRequirements();
        for (const std::string& f : req.files) checkFile(f);
        for (const SkeletonRequirement& s : req.skeletons) checkSkeleton(s);
        checkCatalogue(req.catalogue);
        return std::move(problems_);
    }

private:
    void add(const std::string& file, const std::string& reason) { problems_.push_back({file, reason}); }
    std::string full(const std::string& rel) const { return dir_ + "/" + rel; }
    bool exists(const std::string& rel) const {
        std::error_code ec;
        return fs::is_regular_file(full(rel), ec);
    }

    void checkFile(const std::string& rel) {
        std::string bytes;
        if (!readWholeFile(full(rel), bytes)) return add(rel, "missing");
        const std::string ext = fs::path(rel).extension().string();
        std::string why;
        if (ext == ".png") why = pngProblem(bytes);
        else if (ext == ".mp3") why = mp3Problem(bytes);
        else if (ext == ".ttf" || ext == ".otf") why = fontProblem(bytes);
        else if (ext == ".vsh" || ext == ".fsh") why = shaderProblem(bytes);
        else if (ext == ".plist") why = particleProblem(rel, bytes);
        if (!why.empty()) add(rel, why);
    }

    std::string particleProblem(const std::string& rel, const std::string& text) {
        PValue root;
        std::string error;
        if (!readPlist(text, root, error)) return error;
        for (const char* key : {"maxParticles", "particleLifespan", "emitterType", "duration"}) {
            const auto it = root.dict.find(key);
            if (it == root.dict.end() || it->second.kind != PValue::Number)
                return std::string("particle key ") + inQuotes(key) + " is missing or not a number";
        }
        const auto tex = root.dict.find("textureFileName");
        const auto data = root.dict.find("textureImageData");
        const bool embedded = data != root.dict.end() && !data->second.text.empty();
        if (!embedded) {
            if (tex == root.dict.end() || tex->second.text.empty()) return "particle effect has no texture";
            const std::string texRel = (fs::path(rel).parent_path() / tex->second.text).string();
            if (!exists(texRel)) return "particle texture " + inQuotes(tex->second.text) + " is missing";
        }
        return "";
    }

    void checkSkeleton(const SkeletonRequirement& req) {
        const std::string jsonRel = req.path + ".json", atlasRel = req.path + ".atlas";
        std::string text;
        if (!readWholeFile(full(jsonRel), text)) {
            add(jsonRel, "missing");
        } else {
            const json doc = json::parse(text, nullptr, false);
            if (doc.is_discarded() || !doc.is_object())
                add(jsonRel, "not a skeleton (malformed JSON)");
            else
                checkSkeletonData(req, jsonRel, atlasRel, doc);
        }
    }

    static std::set<std::string> names(const json& doc, const char* section) {
        std::set<std::string> out;
        if (doc.contains(section) && doc[section].is_array())
            for (const json& e : doc[section])
                if (e.is_object() && e.contains("name") && e["name"].is_string()) out.insert(e["name"].get<std::string>());
        return out;
    }

    void checkSkeletonData(const SkeletonRequirement& req, const std::string& jsonRel, const std::string& atlasRel,
                           const json& doc) {
        // The runtime reads 4.x exports only; an older layout would be misread, so it is refused outright.
        if (doc.contains("skeleton") && doc["skeleton"].is_object() && doc["skeleton"].contains("spine")) {
            const std::string v = doc["skeleton"]["spine"].is_string() ? doc["skeleton"]["spine"].get<std::string>() : "?";
            if (v.rfind("4.", 0) != 0) return add(jsonRel, "written by Spine " + v + "; the game reads 4.x exports");
        }
        const std::set<std::string> bones = names(doc, "bones"), slots = names(doc, "slots"), skins = names(doc, "skins");
        if (req.path == contentRequirements().catalogue.petSkeleton) petSkins_ = skins;
        std::set<std::string> reported;  // names already reported missing, so their consequences stay quiet
        auto need = [&](const std::vector<std::string>& wanted, const std::set<std::string>& have, const char* what) {
            for (const std::string& n : wanted)
                if (!have.count(n) && reported.insert(std::string(what) + n).second)
                    add(jsonRel, std::string(what) + " " + inQuotes(n) + " is missing");
        };
        need(req.bones, bones, "bone");
        need(req.slots, slots, "slot");
        need(req.skins, skins, "skin");

        // slot -> attachment keys in the default skin, and in every named skin; (slot, key) -> attachment names.
        std::map<std::pair<std::string, std::string>, std::set<std::string>> attachmentNames;
        std::map<std::string, std::set<std::string>> defaultKeys;
        std::map<std::string, std::map<std::string, std::set<std::string>>> skinKeys;
        std::set<std::string> regions;
        if (doc.contains("skins") && doc["skins"].is_array())
            for (const json& skin : doc["skins"]) {
                if (!skin.is_object() || !skin.contains("attachments") || !skin["attachments"].is_object()) continue;
                const std::string skinName = skin.value("name", "");
                for (const auto& [slot, atts] : skin["attachments"].items()) {
                    if (!atts.is_object()) continue;
                    for (const auto& [key, att] : atts.items()) {
                        (skinName == "default" ? defaultKeys[slot] : skinKeys[skinName][slot]).insert(key);
                        if (!att.is_object()) continue;
                        attachmentNames[{slot, key}].insert(att.value("name", key));
                        const std::string type = att.value("type", "region");
                        // A sequence names numbered regions of its own; those are left to the runtime.
                        if ((type == "region" || type == "mesh" || type == "linkedmesh") && !att.contains("sequence"))
                            regions.insert(att.value("path", att.value("name", key)));
                    }
                }
            }
        auto hasKey = [&](const std::string& slot, const std::string& key) {
            if (defaultKeys[slot].count(key)) return true;
            if (skinKeys.empty()) return false;
            for (auto& [skin, keys] : skinKeys)
                if (!keys[slot].count(key)) return false;
            return true;
        };
        for (const SlotAttachment& a : req.attachments) {
            if (!slots.count(a.slot)) continue;  // the missing slot is reported already
            if (!hasKey(a.slot, a.attachment)) {
                add(jsonRel, "slot " + inQuotes(a.slot) + " has no attachment " + inQuotes(a.attachment));
                continue;
            }
            // The scripts recognise a complaint by its attachment's name holding the base name.
            for (const std::string& name : attachmentNames[{a.slot, a.attachment}]) {
                const bool holds = name.find(a.base) != std::string::npos;
                if (a.rule == SlotAttachment::Name::HoldsBase && !holds)
                    add(jsonRel, "attachment " + inQuotes(a.attachment) + " of slot " + inQuotes(a.slot) + " is named " +
                                     inQuotes(name) + ", which does not hold " + inQuotes(a.base) +
                                     " (the tools would not find it)");
                if (a.rule == SlotAttachment::Name::LacksBase && holds)
                    add(jsonRel, "attachment " + inQuotes(a.attachment) + " of slot " + inQuotes(a.slot) + " is named " +
                                     inQuotes(name) + ", which holds " + inQuotes(a.base) +
                                     " (the tool would treat it again)");
            }
        }

        // Structure: slots on existing bones, animations on existing bones, slots and events.
        if (doc.contains("slots") && doc["slots"].is_array())
            for (const json& s : doc["slots"]) {
                const std::string bone = s.is_object() ? s.value("bone", "") : "";
                if (!bones.count(bone) && !reported.count("bone" + bone) && reported.insert("bone" + bone).second)
                    add(jsonRel, "slot " + inQuotes(s.value("name", "")) + " is on unknown bone " + inQuotes(bone));
            }
        std::set<std::string> events;
        if (doc.contains("events") && doc["events"].is_object())
            for (const auto& [name, e] : doc["events"].items()) events.insert(name);
        std::set<std::string> anims;
        if (doc.contains("animations") && doc["animations"].is_object())
            for (const auto& [name, anim] : doc["animations"].items()) {
                anims.insert(name);
                if (!anim.is_object()) continue;
                if (anim.contains("bones") && anim["bones"].is_object())
                    for (const auto& [bone, tl] : anim["bones"].items())
                        if (!bones.count(bone) && reported.insert("bone" + bone).second)
                            add(jsonRel, "animation " + inQuotes(name) + " moves unknown bone " + inQuotes(bone));
                if (anim.contains("slots") && anim["slots"].is_object())
                    for (const auto& [slot, tl] : anim["slots"].items()) {
                        if (!slots.count(slot)) {
                            if (reported.insert("slot" + slot).second)
                                add(jsonRel, "animation " + inQuotes(name) + " keys unknown slot " + inQuotes(slot));
                            continue;
                        }
                        if (!tl.is_object() || !tl.contains("attachment") || !tl["attachment"].is_array()) continue;
                        for (const json& k : tl["attachment"]) {
                            if (!k.is_object() || !k.contains("name") || !k["name"].is_string()) continue;
                            const std::string key = k["name"].get<std::string>();
                            if (!hasKey(slot, key) && reported.insert("att" + slot + "/" + key).second)
                                add(jsonRel, "animation " + inQuotes(name) + " shows unknown attachment " + inQuotes(key) +
                                                 " in slot " + inQuotes(slot));
                        }
                    }
                if (anim.contains("events") && anim["events"].is_array())
                    for (const json& e : anim["events"]) {
                        const std::string ev = e.is_object() ? e.value("name", "") : "";
                        if (!events.count(ev) && reported.insert("event" + ev).second)
                            add(jsonRel, "animation " + inQuotes(name) + " fires undefined event " + inQuotes(ev));
                    }
            }
        for (const std::string& a : req.animations)
            if (!anims.count(a)) add(jsonRel, "animation " + inQuotes(a) + " is missing");
        if (req.eventsAreSounds) {
            for (const std::string& e : events) {
                // The game builds "res/Sounds/<event>.mp3" in a 132-byte buffer.
                if (e.size() > 116)
                    add(jsonRel, "event " + inQuotes(e.substr(0, 24) + "...") + " has a name longer than 116 characters");
                else if (!exists("res/Sounds/" + e + ".mp3"))
                    add(jsonRel, "event " + inQuotes(e) + " names no sound (res/Sounds/" + e + ".mp3 is missing)");
            }
        }

        checkAtlas(atlasRel, regions);
    }

    void checkAtlas(const std::string& atlasRel, const std::set<std::string>& regions) {
        std::string text;
        if (!readWholeFile(full(atlasRel), text)) return add(atlasRel, "missing");
        const AtlasFile atlas = parseAtlas(text);
        if (!atlas.error.empty()) return add(atlasRel, "malformed atlas, " + atlas.error);
        std::vector<std::string> absent;
        for (const std::string& r : regions)
            if (!atlas.find(r)) absent.push_back(r);
        if (!absent.empty())
            add(atlasRel, std::to_string(absent.size()) + " region(s) the skeleton uses are missing (first: " +
                              inQuotes(absent.front()) + "); the atlas may be truncated");
        const std::string folder = fs::path(atlasRel).parent_path().string();
        for (const AtlasPage& p : atlas.pages) {
            const std::string pageRel = folder.empty() ? p.file : folder + "/" + p.file;
            std::string bytes;
            int w = 0, h = 0;
            if (!readWholeFile(full(pageRel), bytes)) {
                add(pageRel, "missing (atlas page of " + atlasRel + ")");
            } else if (!pngProblem(bytes).empty()) {
                add(pageRel, pngProblem(bytes));
            } else if (pngSize(bytes, w, h) && p.width > 0 && (w != p.width || h != p.height)) {
                add(pageRel, "is " + std::to_string(w) + "x" + std::to_string(h) + " but " + atlasRel + " says " +
                                 std::to_string(p.width) + "x" + std::to_string(p.height));
            }
        }
    }

    void checkCatalogue(const CatalogueRequirement& c) {
        std::string text;
        if (!readWholeFile(full(c.path), text)) return add(c.path, "missing");
        PValue root;
        std::string error;
        if (!readPlist(text, root, error)) return add(c.path, error);
        std::set<std::string> vehiclesChecked, soundsReported;  // each named once, at its first level
        for (int b = 1; b <= c.buildings; ++b) {
            const std::string bKey = numbered("Building", b);
            const auto bIt = root.dict.find(bKey);
            if (bIt == root.dict.end() || bIt->second.kind != PValue::Dict) {
                add(c.path, bKey + " is missing");
                continue;
            }
            for (int l = 1; l <= c.levelsPerBuilding; ++l) {
                const std::string lKey = numbered("Level", l), where = bKey + "/" + lKey;
                const auto lIt = bIt->second.dict.find(lKey);
                if (lIt == bIt->second.dict.end() || lIt->second.kind != PValue::Dict) {
                    add(c.path, where + " is missing");
                    continue;
                }
                std::map<std::string, std::string> v;
                for (const std::string& key : c.levelKeys) {
                    const auto it = lIt->second.dict.find(key);
                    if (it == lIt->second.dict.end() || it->second.kind != PValue::String)
                        add(c.path, where + ": " + inQuotes(key) + " is missing or not a string");
                    else
                        v[key] = it->second.text;
                }
                if (v.count("Pet") && petSkins_ && !petSkins_->count(v["Pet"]))
                    add(c.path, where + ": pet " + inQuotes(v["Pet"]) + " is not a skin of " + c.petSkeleton + ".json");
                if (v.count("HappySound") && !exists(c.happySoundFolder + v["HappySound"]) &&
                    soundsReported.insert(v["HappySound"]).second)
                    add(c.path, where + ": happy sound " + c.happySoundFolder + v["HappySound"] + " is missing");
                if (v.count("Tools")) checkTools(c, where, v["Tools"]);
                if (v.count("Vehicle") && vehiclesChecked.insert(v["Vehicle"]).second) {
                    const std::string path = c.vehicleFolder + v["Vehicle"];
                    if (!exists(path + ".json") || !exists(path + ".atlas"))
                        add(c.path, where + ": vehicle " + path + " (.json and .atlas) is missing");
                    else
                        checkSkeleton({path, {}, {}, {}, {}, {}, false});
                }
            }
        }
    }

    void checkTools(const CatalogueRequirement& c, const std::string& where, const std::string& tools) {
        for (size_t i = 0; i < tools.size();) {
            bool known = false;
            for (const std::string& code : c.complaintCodes)
                if (tools.compare(i, code.size(), code) == 0 && (code.size() == 2 || tools[i] != 'm')) {
                    i += code.size();
                    known = true;
                    break;
                }
            if (!known) {
                add(c.path, where + ": \"Tools\" holds unknown complaint code " + inQuotes(tools.substr(i, 1)));
                ++i;
            }
        }
    }

    std::string dir_;
    std::vector<ContentProblem> problems_;
    std::optional<std::set<std::string>> petSkins_;  // set once the pet skeleton has been read
};

}  // namespace

std::vector<ContentProblem> checkContent(const std::string& packDir) {
    try {
        return Checker(packDir).run();
    } catch (const std::exception& e) {
        return {{packDir, std::string("the check stopped: ") + e.what()}};
    }
}

std::string formatProblem(const ContentProblem& p) { return p.file + ": " + p.reason; }

}  // namespace content
