/*
 * Builds a SkeletonData from skeleton JSON. readFile loads the text, readData parses it, and
 * readTree gives the tree to a Reader made for that one load. The Reader fills the data section by
 * section, turning names into pointers to items read earlier, so the order of the sections
 * matters. Linked meshes wait in a list until the skins are complete. The first failure stops the
 * load: the caller gets null, and the message ends up in error_.
 */
#include "spine/SkeletonJson.h"

#include "spine/AnimationJson.h"
#include "spine/Atlas.h"
#include "spine/AtlasAttachmentLoader.h"
#include "spine/BoundingBoxAttachment.h"
#include "spine/ClippingAttachment.h"
#include "spine/JsonValue.h"
#include "spine/MeshAttachment.h"
#include "spine/PathAttachment.h"
#include "spine/PointAttachment.h"
#include "spine/RegionAttachment.h"
#include "spine/SkeletonData.h"
#include "spine/TextFile.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace spine {

namespace {

// A linked mesh whose parent is still to be found. readAttachment records it and linkMeshes
// resolves it once the skins are read, since the parent may come later in the same skin or in a
// later one.
struct LinkedMesh {
    std::shared_ptr<MeshAttachment> mesh;
    std::string skin; // empty = default skin
    int slotIndex;
    std::string parent;
    bool inheritTimelines;
    std::string where; // for errors
};

// Matches exact spelling, case included. For an unknown word out is left as it was, and the caller
// reports the error.
bool parseInherit(std::string_view s, Inherit& out) {
    if (s == "normal") out = Inherit::Normal;
    else if (s == "onlyTranslation") out = Inherit::OnlyTranslation;
    else if (s == "noRotationOrReflection") out = Inherit::NoRotationOrReflection;
    else if (s == "noScale") out = Inherit::NoScale;
    else if (s == "noScaleOrReflection") out = Inherit::NoScaleOrReflection;
    else return false;
    return true;
}

// Same contract as parseInherit: false for an unknown word, with out untouched.
bool parseBlend(std::string_view s, BlendMode& out) {
    if (s == "normal") out = BlendMode::Normal;
    else if (s == "additive") out = BlendMode::Additive;
    else if (s == "multiply") out = BlendMode::Multiply;
    else if (s == "screen") out = BlendMode::Screen;
    else return false;
    return true;
}

// Takes either kind of slash and removes just the last extension: "models/hero.json" gives "hero"
// and "a.b.json" gives "a.b". A name whose only dot comes first, such as ".json", is kept whole.
std::string stem(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// One load: the data under construction and the first error.
class Reader {
  public:
    Reader(AttachmentLoader& loader, float scale, const std::string& file)
        : loader_(loader), scale_(scale), file_(file) {}

    std::unique_ptr<SkeletonData> read(const JsonValue& root, std::string& error);

  private:
    // Keeps the first message, so a later, vaguer failure cannot hide the cause. It returns false
    // so that a check can end in "return fail(...)".
    bool fail(const std::string& where, const std::string& why) {
        if (error_.empty()) error_ = file_ + ": " + where + ": " + why;
        return false;
    }
    // A missing or null key is no error and leaves out at its current value, which is how the
    // default colours survive.
    bool readColor(const JsonValue& map, const char* key, Color& out, const std::string& where) {
        const JsonValue* v = map.find(key);
        if (!v || v->isNull()) return true;
        if (!v->isString() || !Color::parseHex(v->asString(), out))
            return fail(where, std::string("bad colour '") + key + "'");
        return true;
    }
    bool readSkeleton(const JsonValue& root);
    bool readBones(const JsonValue& root);
    bool readSlots(const JsonValue& root);
    bool readIk(const JsonValue& root);
    bool readTransform(const JsonValue& root);
    bool readPath(const JsonValue& root);
    bool readPhysics(const JsonValue& root);
    bool readConstraintBase(const JsonValue& map, ConstraintData& data, const std::string& kind, std::string& where);
    bool readBoneList(const JsonValue& map, std::vector<BoneData*>& out, const std::string& where);
    bool readSkins(const JsonValue& root);
    bool readSkin(const JsonValue& map, const std::string& skinName, const JsonValue& attachments, Skin& skin);
    std::shared_ptr<Attachment> readAttachment(const JsonValue& map, Skin& skin, int slotIndex, const std::string& key,
                                               const std::string& where);
    bool readVertices(const JsonValue& map, VertexAttachment& attachment, size_t verticesLength,
                      const std::string& where);
    std::unique_ptr<Sequence> readSequence(const JsonValue* map, const std::string& where, bool& ok);
    bool linkMeshes();
    bool readEvents(const JsonValue& root);

    AttachmentLoader& loader_;
    float scale_;
    // A reference, so the caller's string must outlive the Reader; readTree keeps the Reader local
    // for that reason.
    const std::string& file_;
    std::string error_;
    std::unique_ptr<SkeletonData> data_;
    // Filled by readAttachment and emptied by linkMeshes.
    std::vector<LinkedMesh> linked_;
};

// Runs the sections in order of dependency, and && stops at the first that fails. Slots look up
// bones, constraints look up bones or slots, and skins look up all three kinds. linkMeshes needs
// every skin, and animations come last, when the rest of the data is in place.
std::unique_ptr<SkeletonData> Reader::read(const JsonValue& root, std::string& error) {
    data_ = std::make_unique<SkeletonData>();
    data_->name = stem(file_);
    bool ok = root.isObject() ? true : fail("document", "the top level is not a JSON object");
    ok = ok && readSkeleton(root) && readBones(root) && readSlots(root) && readIk(root) && readTransform(root) &&
         readPath(root) && readPhysics(root) && readSkins(root) && linkMeshes() && readEvents(root);
    if (ok) {
        if (const JsonValue* animations = root.find("animations"); animations && !animations->isNull()) {
            if (!animations->isObject()) {
                ok = fail("animations", "not an object");
            } else {
                std::string animError;
                ok = readAnimations(*animations, *data_, scale_, file_, &animError);
                // readAnimations reports through its own string, so its message replaces error_;
                // the fixed text makes sure a failure is not silent.
                if (!ok) error_ = animError.empty() ? file_ + ": animations: could not be read" : animError;
            }
        }
    }
    if (!ok) {
        error = error_;
        return nullptr;
    }
    // data_ is a member, not a local variable, so it has to be moved explicitly. On failure the
    // half-built data dies with the Reader.
    return std::move(data_);
}

// The section is optional: without it the load goes on with the defaults of SkeletonData and no
// version check.
bool Reader::readSkeleton(const JsonValue& root) {
    const JsonValue* skeleton = root.find("skeleton");
    if (!skeleton) return true;
    if (!skeleton->isObject()) return fail("skeleton", "not an object");
    data_->hash = skeleton->getString("hash");
    data_->version = skeleton->getString("spine");
    const std::string& v = data_->version;
    // Layouts before 4.0 differ in skins, curves and timeline keys; read only what we can read right.
    if (!v.empty()) {
        // Reads the leading digits as the major version: "4.1.5" gives 4 and passes, "3.8" gives 3
        // and is refused. A text that starts with no digit leaves i at 0 and is refused too. An
        // empty version skips the check.
        int major = 0;
        size_t i = 0;
        while (i < v.size() && v[i] >= '0' && v[i] <= '9') major = major * 10 + (v[i++] - '0');
        if (i == 0 || major != 4)
            return fail("skeleton", "unsupported version '" + v + "' (this runtime reads 4.x exports)");
    }
    data_->x = skeleton->getFloat("x");
    data_->y = skeleton->getFloat("y");
    data_->width = skeleton->getFloat("width");
    data_->height = skeleton->getFloat("height");
    // Scaled like the lengths, so it keeps its ratio to them: the default 100 at a scale of 0.5
    // becomes 50.
    data_->referenceScale = skeleton->getFloat("referenceScale", 100) * scale_;
    data_->fps = skeleton->getFloat("fps", 30);
    data_->imagesPath = skeleton->getString("images");
    data_->audioPath = skeleton->getString("audio");
    return true;
}

// Requires parents to come before children, because byName holds just the bones read so far. That
// also rules out a bone being its own ancestor.
bool Reader::readBones(const JsonValue& root) {
    const JsonValue* bones = root.find("bones");
    if (!bones) return true;
    if (!bones->isArray()) return fail("bones", "not an array");
    // Names point into the BoneData objects, which never move.
    std::unordered_map<std::string_view, BoneData*> byName;
    byName.reserve(bones->size());
    for (size_t i = 0; i < bones->size(); ++i) {
        const JsonValue& map = (*bones)[i];
        std::string where = "bone " + std::to_string(i);
        if (!map.isObject()) return fail(where, "not an object");
        const std::string* name = map.getStringPtr("name");
        if (!name || name->empty()) return fail(where, "has no name");
        where = "bone '" + *name + "'";
        if (byName.count(*name)) return fail(where, "duplicate bone name");
        BoneData* parent = nullptr;
        // A bone with no parent key becomes a root, at whatever position it stands.
        if (const std::string* parentName = map.getStringPtr("parent")) {
            auto found = byName.find(*parentName);
            if (found == byName.end()) return fail(where, "unknown parent bone '" + *parentName + "'");
            parent = found->second;
        } else if (i > 0 && map.has("parent")) {
            return fail(where, "parent is not a bone name");
        }
        // Each pass adds exactly one bone or ends the load, so the index i stays equal to the
        // bone's position in data_->bones. Weighted vertices and skins rely on these bones being
        // final.
        auto bone = std::make_unique<BoneData>(static_cast<int>(i), *name, parent);
        // Lengths and positions take the load scale; angles, scale factors and shear are
        // independent of it and stay as written.
        bone->length = map.getFloat("length") * scale_;
        bone->x = map.getFloat("x") * scale_;
        bone->y = map.getFloat("y") * scale_;
        bone->rotation = map.getFloat("rotation");
        bone->scaleX = map.getFloat("scaleX", 1);
        bone->scaleY = map.getFloat("scaleY", 1);
        bone->shearX = map.getFloat("shearX");
        bone->shearY = map.getFloat("shearY");
        const std::string* inherit = map.getStringPtr("inherit");
        // Accepts "transform" as another key for the same setting; "inherit" wins when both are
        // there.
        if (!inherit) inherit = map.getStringPtr("transform");
        if (inherit && !parseInherit(*inherit, bone->inherit))
            return fail(where, "unknown inherit mode '" + *inherit + "'");
        bone->skinRequired = map.getBool("skin");
        if (!readColor(map, "color", bone->color, where)) return false;
        bone->icon = map.getString("icon");
        bone->visible = map.getBool("visible", true);
        // Must come before the move below, which empties the unique_ptr. The key is a view of the
        // bone's own name rather than of the JSON text, so it lives as long as the bone.
        byName.emplace(bone->name, bone.get());
        data_->bones.push_back(std::move(bone));
    }
    return true;
}

// Needs the bones to be loaded. The order of the array becomes the slot index, which skins later
// use to file their attachments.
bool Reader::readSlots(const JsonValue& root) {
    const JsonValue* slots = root.find("slots");
    if (!slots) return true;
    if (!slots->isArray()) return fail("slots", "not an array");
    for (size_t i = 0; i < slots->size(); ++i) {
        const JsonValue& map = (*slots)[i];
        std::string where = "slot " + std::to_string(i);
        if (!map.isObject()) return fail(where, "not an object");
        const std::string* name = map.getStringPtr("name");
        if (!name || name->empty()) return fail(where, "has no name");
        where = "slot '" + *name + "'";
        // Checks against the slots already stored, so the second of two equal names is the one
        // reported.
        if (data_->findSlot(*name)) return fail(where, "duplicate slot name");
        const std::string* boneName = map.getStringPtr("bone");
        BoneData* bone = boneName ? data_->findBone(*boneName) : nullptr;
        if (!bone) return fail(where, boneName ? "unknown bone '" + *boneName + "'" : std::string("has no bone"));
        auto slot = std::make_unique<SlotData>(static_cast<int>(i), *name, bone);
        if (!readColor(map, "color", slot->color, where)) return false;
        if (const JsonValue* dark = map.find("dark"); dark && !dark->isNull()) {
            Color c;
            if (!dark->isString() || !Color::parseHex(dark->asString(), c)) return fail(where, "bad colour 'dark'");
            // Only red, green and blue are taken from the text; alpha is set to 1. hasDarkColor is
            // what tells a given dark colour from an absent one.
            slot->darkColor = Color(c.r, c.g, c.b, 1);
            slot->hasDarkColor = true;
        }
        // Kept as a name and not looked up here, since the skins that hold attachments have not
        // been read yet. It is empty when the slot names none.
        slot->attachmentName = map.getString("attachment");
        if (const std::string* blend = map.getStringPtr("blend"); blend && !parseBlend(*blend, slot->blendMode))
            return fail(where, "unknown blend mode '" + *blend + "'");
        slot->visible = map.getBool("visible", true);
        data_->slots.push_back(std::move(slot));
    }
    return true;
}

// Also fills where, which callers use for their later messages, so it has to run before the other
// checks. It has no failing path, which is why they ignore the result.
bool Reader::readConstraintBase(const JsonValue& map, ConstraintData& data, const std::string& kind,
                                std::string& where) {
    where = kind + " constraint '" + data.name + "'";
    data.order = map.getInt("order");
    data.skinRequired = map.getBool("skin");
    return true;
}

// Appends the bones in file order. A missing list succeeds and leaves out empty, so a caller that
// needs at least one bone must check for itself, as readIk does. A name that is not found ends the
// load.
bool Reader::readBoneList(const JsonValue& map, std::vector<BoneData*>& out, const std::string& where) {
    const JsonValue* bones = map.find("bones");
    if (!bones) return true;
    if (!bones->isArray()) return fail(where, "'bones' is not an array");
    for (const JsonValue& b : bones->items()) {
        BoneData* bone = b.isString() ? data_->findBone(b.asString()) : nullptr;
        if (!bone) return fail(where, "unknown bone '" + b.asString() + "'");
        out.push_back(bone);
    }
    return true;
}

namespace {
// Constraint sections share the same shape: an array of objects with unique names.
const JsonValue* section(const JsonValue& root, const char* key, std::string& problem) {
    const JsonValue* s = root.find(key);
    if (s && !s->isArray()) problem = "not an array";
    return s && s->isArray() ? s : nullptr;
}
} // namespace

// Fills one constraint at a time and stores it only after its checks have passed, so the list
// holds no partly read entries. The other constraint readers follow the same pattern.
bool Reader::readIk(const JsonValue& root) {
    std::string problem;
    const JsonValue* list = section(root, "ik", problem);
    if (!problem.empty()) return fail("ik", problem);
    if (!list) return true;
    for (const JsonValue& map : list->items()) {
        const std::string* name = map.getStringPtr("name");
        if (!name) return fail("ik", "a constraint has no name");
        auto c = std::make_unique<IkConstraintData>(*name);
        std::string where;
        readConstraintBase(map, *c, "ik", where);
        if (!readBoneList(map, c->bones, where)) return false;
        if (c->bones.empty() || c->bones.size() > 2) return fail(where, "needs 1 or 2 bones");
        // With two bones the order counts: the first must be the direct parent of the second. A
        // grandchild is refused.
        if (c->bones.size() == 2 && c->bones[1]->parent != c->bones[0])
            return fail(where, "the second bone is not a child of the first");
        const std::string* target = map.getStringPtr("target");
        c->target = target ? data_->findBone(*target) : nullptr;
        if (!c->target) return fail(where, "unknown target bone '" + (target ? *target : std::string()) + "'");
        c->mix = map.getFloat("mix", 1);
        // Softness is a distance and takes the load scale, while mix is a plain factor.
        c->softness = map.getFloat("softness") * scale_;
        // Turns the flag into a sign: true or absent gives 1, false gives -1.
        c->bendDirection = map.getBool("bendPositive", true) ? 1 : -1;
        c->compress = map.getBool("compress");
        c->stretch = map.getBool("stretch");
        c->uniform = map.getBool("uniform");
        data_->ikConstraints.push_back(std::move(c));
    }
    return true;
}

// Unlike readIk, this sets no limit on the number of bones, and an empty list is accepted.
bool Reader::readTransform(const JsonValue& root) {
    std::string problem;
    const JsonValue* list = section(root, "transform", problem);
    if (!problem.empty()) return fail("transform", problem);
    if (!list) return true;
    for (const JsonValue& map : list->items()) {
        const std::string* name = map.getStringPtr("name");
        if (!name) return fail("transform", "a constraint has no name");
        auto c = std::make_unique<TransformConstraintData>(*name);
        std::string where;
        readConstraintBase(map, *c, "transform", where);
        if (!readBoneList(map, c->bones, where)) return false;
        const std::string* target = map.getStringPtr("target");
        c->target = target ? data_->findBone(*target) : nullptr;
        if (!c->target) return fail(where, "unknown target bone '" + (target ? *target : std::string()) + "'");
        c->local = map.getBool("local");
        c->relative = map.getBool("relative");
        c->offsetRotation = map.getFloat("rotation");
        // Just the x and y offsets are distances, so they alone are scaled. The offsets default to
        // 0, which adds nothing.
        c->offsetX = map.getFloat("x") * scale_;
        c->offsetY = map.getFloat("y") * scale_;
        c->offsetScaleX = map.getFloat("scaleX");
        c->offsetScaleY = map.getFloat("scaleY");
        c->offsetShearY = map.getFloat("shearY");
        // The nested defaults accept two spellings: "mixRotate" wins, then "rotateMix", then 1.
        // The mixes below work the same way.
        c->mixRotate = map.getFloat("mixRotate", map.getFloat("rotateMix", 1));
        c->mixX = map.getFloat("mixX", map.getFloat("translateMix", 1));
        // Falls back to the x value just read, so c->mixX must be set first. With "mixX" at 0.5
        // and no "mixY", both are 0.5. mixScaleY follows mixScaleX in the same way.
        c->mixY = map.getFloat("mixY", c->mixX);
        c->mixScaleX = map.getFloat("mixScaleX", map.getFloat("scaleMix", 1));
        c->mixScaleY = map.getFloat("mixScaleY", c->mixScaleX);
        c->mixShearY = map.getFloat("mixShearY", map.getFloat("shearMix", 1));
        data_->transformConstraints.push_back(std::move(c));
    }
    return true;
}

// The target is a slot here, not a bone, so the slots have to be loaded before this runs.
bool Reader::readPath(const JsonValue& root) {
    std::string problem;
    const JsonValue* list = section(root, "path", problem);
    if (!problem.empty()) return fail("path", problem);
    if (!list) return true;
    for (const JsonValue& map : list->items()) {
        const std::string* name = map.getStringPtr("name");
        if (!name) return fail("path", "a constraint has no name");
        auto c = std::make_unique<PathConstraintData>(*name);
        std::string where;
        readConstraintBase(map, *c, "path", where);
        if (!readBoneList(map, c->bones, where)) return false;
        const std::string* target = map.getStringPtr("target");
        c->target = target ? data_->findSlot(*target) : nullptr;
        if (!c->target) return fail(where, "unknown target slot '" + (target ? *target : std::string()) + "'");
        // Each mode has a default when absent, but an unknown word ends the load instead of
        // falling back to it.
        std::string mode = map.getString("positionMode", "percent");
        if (mode == "fixed") c->positionMode = PositionMode::Fixed;
        else if (mode == "percent") c->positionMode = PositionMode::Percent;
        else return fail(where, "unknown position mode '" + mode + "'");
        mode = map.getString("spacingMode", "length");
        if (mode == "length") c->spacingMode = SpacingMode::Length;
        else if (mode == "fixed") c->spacingMode = SpacingMode::Fixed;
        else if (mode == "percent") c->spacingMode = SpacingMode::Percent;
        else if (mode == "proportional") c->spacingMode = SpacingMode::Proportional;
        else return fail(where, "unknown spacing mode '" + mode + "'");
        mode = map.getString("rotateMode", "tangent");
        if (mode == "tangent") c->rotateMode = RotateMode::Tangent;
        else if (mode == "chain") c->rotateMode = RotateMode::Chain;
        else if (mode == "chainScale") c->rotateMode = RotateMode::ChainScale;
        else return fail(where, "unknown rotate mode '" + mode + "'");
        c->offsetRotation = map.getFloat("rotation");
        c->position = map.getFloat("position");
        // Depends on the mode, so the modes are parsed first. A fixed position is a distance: 200
        // at a scale of 0.5 becomes 100. A percent position such as 0.25 stays as it is.
        if (c->positionMode == PositionMode::Fixed) c->position *= scale_;
        c->spacing = map.getFloat("spacing");
        // Same rule for spacing: length and fixed are distances and get scaled, percent and
        // proportional are ratios and do not.
        if (c->spacingMode == SpacingMode::Length || c->spacingMode == SpacingMode::Fixed) c->spacing *= scale_;
        c->mixRotate = map.getFloat("mixRotate", map.getFloat("rotateMix", 1));
        c->mixX = map.getFloat("mixX", map.getFloat("translateMix", 1));
        c->mixY = map.getFloat("mixY", c->mixX);
        data_->pathConstraints.push_back(std::move(c));
    }
    return true;
}

// Takes a single bone from the "bone" key, where the other constraints have a list and a target.
bool Reader::readPhysics(const JsonValue& root) {
    std::string problem;
    const JsonValue* list = section(root, "physics", problem);
    if (!problem.empty()) return fail("physics", problem);
    if (!list) return true;
    for (const JsonValue& map : list->items()) {
        const std::string* name = map.getStringPtr("name");
        if (!name) return fail("physics", "a constraint has no name");
        auto c = std::make_unique<PhysicsConstraintData>(*name);
        std::string where;
        readConstraintBase(map, *c, "physics", where);
        const std::string* bone = map.getStringPtr("bone");
        c->bone = bone ? data_->findBone(*bone) : nullptr;
        if (!c->bone) return fail(where, "unknown bone '" + (bone ? *bone : std::string()) + "'");
        c->x = map.getFloat("x");
        c->y = map.getFloat("y");
        c->rotate = map.getFloat("rotate");
        c->scaleX = map.getFloat("scaleX");
        c->shearX = map.getFloat("shearX");
        // The one value in this constraint that takes the load scale; x and y above are stored as
        // written.
        c->limit = map.getFloat("limit", 5000) * scale_;
        float fps = map.getFloat("fps", 60);
        // Written as a negated test so that NaN fails as well as zero and negative values; the
        // division below then cannot be by zero. The default of 60 gives a step of 1/60 second.
        if (!(fps > 0)) return fail(where, "fps must be positive");
        c->step = 1 / fps;
        c->inertia = map.getFloat("inertia", 1);
        c->strength = map.getFloat("strength", 100);
        c->damping = map.getFloat("damping", 1);
        float mass = map.getFloat("mass", 1);
        // Stores the inverse: a mass of 4 gives 0.25. A mass of zero or less has no usable inverse
        // and is treated as 1.
        c->massInverse = mass > 0 ? 1 / mass : 1;
        c->wind = map.getFloat("wind");
        c->gravity = map.getFloat("gravity");
        c->mix = map.getFloat("mix", 1);
        c->inertiaGlobal = map.getBool("inertiaGlobal");
        c->strengthGlobal = map.getBool("strengthGlobal");
        c->dampingGlobal = map.getBool("dampingGlobal");
        c->massGlobal = map.getBool("massGlobal");
        c->windGlobal = map.getBool("windGlobal");
        c->gravityGlobal = map.getBool("gravityGlobal");
        c->mixGlobal = map.getBool("mixGlobal");
        data_->physicsConstraints.push_back(std::move(c));
    }
    return true;
}

// Accepts two layouts, an object keyed by skin name and an array of skin objects. Both hand the
// attachments to readSkin and add the skin only once that has succeeded.
bool Reader::readSkins(const JsonValue& root) {
    const JsonValue* skins = root.find("skins");
    if (!skins || skins->isNull()) return true;
    if (skins->isObject()) {
        // Older object form: { skinName: { slot: { key: attachment } } }.
        for (size_t i = 0; i < skins->size(); ++i) {
            auto skin = std::make_unique<Skin>(skins->keys()[i]);
            // This form has no place for bones or constraints, so an empty value is passed as the
            // skin's map and only attachments are read.
            if (!readSkin(JsonValue(), skin->name(), (*skins)[i], *skin)) return false;
            // Taken before the move into the vector. The Skin itself stays at its address when its
            // unique_ptr moves, so the pointer remains good.
            if (skin->name() == "default") data_->defaultSkin = skin.get();
            data_->skins.push_back(std::move(skin));
        }
        return true;
    }
    if (!skins->isArray()) return fail("skins", "not an array");
    for (const JsonValue& map : skins->items()) {
        if (!map.isObject()) return fail("skins", "a skin is not an object");
        const std::string* name = map.getStringPtr("name");
        if (!name) return fail("skins", "a skin has no name");
        if (data_->findSkin(*name)) return fail("skin '" + *name + "'", "duplicate skin name");
        auto skin = std::make_unique<Skin>(*name);
        const JsonValue* attachments = map.find("attachments");
        if (!readSkin(map, *name, attachments ? *attachments : JsonValue(), *skin)) return false;
        if (*name == "default") data_->defaultSkin = skin.get();
        data_->skins.push_back(std::move(skin));
    }
    return true;
}

// Resolves the skin's bones and constraints, then reads its attachments. Names that are not found
// end the load, so bones, slots and constraints must be complete by now.
bool Reader::readSkin(const JsonValue& map, const std::string& skinName, const JsonValue& attachments, Skin& skin) {
    std::string where = "skin '" + skinName + "'";
    if (const JsonValue* bones = map.find("bones")) {
        for (const JsonValue& b : bones->items()) {
            BoneData* bone = b.isString() ? data_->findBone(b.asString()) : nullptr;
            if (!bone) return fail(where, "unknown bone '" + b.asString() + "'");
            skin.bones.push_back(bone);
        }
    }
    // Shared by the four kinds of constraint: key picks the JSON list and find the matching
    // lookup. The results go into one list, skin.constraints, as base class pointers.
    auto readConstraints = [&](const char* key, auto find) {
        const JsonValue* list = map.find(key);
        if (!list) return true;
        for (const JsonValue& c : list->items()) {
            ConstraintData* data = c.isString() ? find(c.asString()) : nullptr;
            if (!data) return fail(where, std::string("unknown ") + key + " constraint '" + c.asString() + "'");
            skin.constraints.push_back(data);
        }
        return true;
    };
    // Every lambda names ConstraintData* as its return type, because the lookups return pointers
    // to different derived classes. The order of the calls sets the order in skin.constraints: ik,
    // transform, path, physics.
    if (!readConstraints("ik", [&](const std::string& n) -> ConstraintData* { return data_->findIkConstraint(n); }) ||
        !readConstraints("transform",
                         [&](const std::string& n) -> ConstraintData* { return data_->findTransformConstraint(n); }) ||
        !readConstraints("path",
                         [&](const std::string& n) -> ConstraintData* { return data_->findPathConstraint(n); }) ||
        !readConstraints("physics",
                         [&](const std::string& n) -> ConstraintData* { return data_->findPhysicsConstraint(n); }))
        return false;
    // A skin without attachments is valid; it may just list bones and constraints.
    if (attachments.isNull()) return true;
    if (!attachments.isObject()) return fail(where, "'attachments' is not an object");
    for (size_t s = 0; s < attachments.size(); ++s) {
        const std::string& slotName = attachments.keys()[s];
        SlotData* slot = data_->findSlot(slotName);
        if (!slot) return fail(where, "unknown slot '" + slotName + "'");
        const JsonValue& entries = attachments[s];
        if (!entries.isObject()) return fail(where + ", slot '" + slotName + "'", "not an object");
        for (size_t a = 0; a < entries.size(); ++a) {
            const std::string& key = entries.keys()[a];
            std::string at = where + ", slot '" + slotName + "', attachment '" + key + "'";
            if (!entries[a].isObject()) return fail(at, "not an object");
            auto attachment = readAttachment(entries[a], skin, slot->index, key, at);
            if (!attachment) return false;
            // Filed under slot index and key, not under the attachment's own name, which the JSON
            // may set to something else. linkMeshes looks parents up by this same pair.
            skin.setAttachment(slot->index, key, std::move(attachment));
        }
    }
    return true;
}

// A null result has two meanings, so ok tells them apart: true when there is no sequence, false
// when it is malformed.
std::unique_ptr<Sequence> Reader::readSequence(const JsonValue* map, const std::string& where, bool& ok) {
    ok = true;
    if (!map || map->isNull()) return nullptr;
    int count = map->getInt("count");
    // Bounds the count before the Sequence is built from it, so a wild number in the file cannot
    // ask for a huge one.
    if (!map->isObject() || count <= 0 || count > 100000) {
        ok = fail(where, "bad sequence");
        return nullptr;
    }
    auto sequence = std::make_unique<Sequence>(count);
    sequence->start = map->getInt("start", 1);
    sequence->digits = map->getInt("digits", 0);
    // An odd digit count is not worth failing the load for; anything outside 0 to 16 becomes 0.
    if (sequence->digits < 0 || sequence->digits > 16) sequence->digits = 0;
    sequence->setupIndex = map->getInt("setupIndex", 0);
    return sequence;
}

// Reads plain or weighted vertices. verticesLength is two floats per vertex, as the caller knows
// it from the uvs or the vertex count, and the size of the array decides the layout: equal to
// verticesLength is plain, anything else is read as weighted.
bool Reader::readVertices(const JsonValue& map, VertexAttachment& attachment, size_t verticesLength,
                          const std::string& where) {
    const JsonValue* list = map.find("vertices");
    if (!list || !list->isArray()) return fail(where, "has no vertices");
    // At most 65535 vertices, so an index to any of them fits in the uint16_t that mesh triangles
    // use.
    if (verticesLength % 2 != 0 || verticesLength > 2 * 65535) return fail(where, "bad vertex count");
    // The size after posing, x and y per vertex, whichever layout follows.
    attachment.worldVerticesLength = static_cast<int>(verticesLength);
    const auto& v = list->items();
    if (v.size() == verticesLength) {
        attachment.vertices.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) attachment.vertices[i] = v[i].asFloat() * scale_;
        return true;
    }
    // Weighted: per vertex a bone count, then (bone index, x, y, weight) per influence.
    size_t boneCount = data_->bones.size();
    attachment.bones.reserve(v.size() / 3);
    attachment.vertices.reserve(v.size());
    size_t vertexCount = 0;
    for (size_t i = 0; i < v.size();) {
        // A value that is not a number becomes -1 and fails the next check. That check also makes
        // sure all 4 * n numbers are present before the loop reads them without further tests.
        int n = v[i++].asInt(-1);
        if (n < 0 || i + static_cast<size_t>(n) * 4 > v.size()) return fail(where, "truncated weighted vertices");
        // For the run 2, 0, 10, 5, 0.75, 3, 8, 4, 0.25 bones gets 2, 0, 3 and vertices gets 10, 5,
        // 0.75, 8, 4, 0.25, at a scale of 1. The count in bones is what lets a later walk find
        // where each vertex ends.
        attachment.bones.push_back(n);
        for (int k = 0; k < n; ++k, i += 4) {
            int bone = v[i].asInt(-1);
            if (bone < 0 || static_cast<size_t>(bone) >= boneCount)
                return fail(where, "weighted vertex uses bone index " + std::to_string(bone) + " out of range");
            attachment.bones.push_back(bone);
            attachment.vertices.push_back(v[i + 1].asFloat() * scale_);
            attachment.vertices.push_back(v[i + 2].asFloat() * scale_);
            // The weight is a share, not a distance, so it is not scaled.
            attachment.vertices.push_back(v[i + 3].asFloat());
        }
        ++vertexCount;
    }
    // Catches a list that parses cleanly but describes another number of vertices than the caller
    // expects.
    if (vertexCount * 2 != verticesLength)
        return fail(where, "has " + std::to_string(vertexCount) + " weighted vertices, expected " +
                               std::to_string(verticesLength / 2));
    return true;
}

// Creates one attachment through the loader and fills it in. It returns null on failure, which
// ends the whole load. The name defaults to the key, the type to "region" and the path, for
// regions and meshes, to the name.
std::shared_ptr<Attachment> Reader::readAttachment(const JsonValue& map, Skin& skin, int slotIndex,
                                                   const std::string& key, const std::string& where) {
    std::string name = map.getString("name", key);
    std::string type = map.getString("type", "region");
    std::string loaderError;
    // Prefers the loader's own message and falls back to a general one. It captures loaderError by
    // reference, so it sees what the loader wrote after the lambda was made.
    auto loaderFailed = [&]() -> std::shared_ptr<Attachment> {
        fail(where, loaderError.empty() ? "the attachment loader refused it" : loaderError);
        return nullptr;
    };
    if (type == "region") {
        std::string path = map.getString("path", name);
        bool ok = true;
        auto sequence = readSequence(map.find("sequence"), where, ok);
        if (!ok) return nullptr;
        // The loader gets a plain pointer to the sequence, which stays owned here until it is
        // moved into the region below. That is why the sequence is read first.
        auto region = loader_.newRegionAttachment(skin, name, path, sequence.get(), &loaderError);
        if (!region) return loaderFailed();
        region->path = path;
        region->x = map.getFloat("x") * scale_;
        region->y = map.getFloat("y") * scale_;
        region->scaleX = map.getFloat("scaleX", 1);
        region->scaleY = map.getFloat("scaleY", 1);
        region->rotation = map.getFloat("rotation");
        region->width = map.getFloat("width", 32) * scale_;
        region->height = map.getFloat("height", 32) * scale_;
        if (!readColor(map, "color", region->color, where)) return nullptr;
        region->sequence = std::move(sequence);
        // Shows the setup frame of the sequence. The index comes straight from the file, so it is
        // clamped: with 4 regions, 9 becomes 3 and -2 becomes 0. An empty list is skipped, as it
        // has no valid index.
        if (region->sequence && !region->sequence->regions.empty())
            region->region = region->sequence->regions[std::clamp(
                region->sequence->setupIndex, 0, static_cast<int>(region->sequence->regions.size()) - 1)];
        // Called last, when position, size, scale and region are final.
        region->updateRegion();
        return region;
    }
    // Both kinds share the path, colour, size and sequence; a linked mesh then leaves early,
    // without geometry of its own.
    if (type == "mesh" || type == "linkedmesh") {
        std::string path = map.getString("path", name);
        bool ok = true;
        auto sequence = readSequence(map.find("sequence"), where, ok);
        if (!ok) return nullptr;
        auto mesh = loader_.newMeshAttachment(skin, name, path, sequence.get(), &loaderError);
        if (!mesh) return loaderFailed();
        mesh->path = path;
        if (!readColor(map, "color", mesh->color, where)) return nullptr;
        mesh->width = map.getFloat("width", 32) * scale_;
        mesh->height = map.getFloat("height", 32) * scale_;
        mesh->sequence = std::move(sequence);
        if (mesh->sequence && !mesh->sequence->regions.empty())
            mesh->region = mesh->sequence->regions[std::clamp(mesh->sequence->setupIndex, 0,
                                                              static_cast<int>(mesh->sequence->regions.size()) - 1)];
        if (type == "linkedmesh") {
            const std::string* parent = map.getStringPtr("parent");
            if (!parent) {
                fail(where, "linked mesh has no parent");
                return nullptr;
            }
            // "timelines" wins over "deform", and with neither key the mesh inherits.
            bool timelines = map.getBool("timelines", map.getBool("deform", true));
            // The list and the skin share the mesh, so linkMeshes later completes the very object
            // that the skin holds. updateRegion is left to linkMeshes, once the parent is known.
            linked_.push_back({mesh, map.getString("skin"), slotIndex, *parent, timelines, where});
            return mesh;
        }
        const JsonValue* uvs = map.find("uvs");
        if (!uvs || !uvs->isArray() || uvs->size() % 2 != 0) {
            fail(where, "mesh has no valid uvs");
            return nullptr;
        }
        mesh->regionUVs.resize(uvs->size());
        for (size_t i = 0; i < uvs->size(); ++i) mesh->regionUVs[i] = (*uvs)[i].asFloat();
        // Passes the uv count as the expected length, since each vertex has one u, v pair just as
        // it has one x, y pair.
        if (!readVertices(map, *mesh, uvs->size(), where)) return nullptr;
        size_t vertexCount = uvs->size() / 2;
        const JsonValue* triangles = map.find("triangles");
        if (!triangles || !triangles->isArray() || triangles->size() % 3 != 0) {
            fail(where, "mesh has no valid triangles");
            return nullptr;
        }
        mesh->triangles.reserve(triangles->size());
        for (const JsonValue& t : triangles->items()) {
            // -1 stands for a value that is not a number, so one range check covers that and
            // negative input.
            int index = t.asInt(-1);
            if (index < 0 || static_cast<size_t>(index) >= vertexCount) {
                fail(where, "triangle index " + std::to_string(index) + " out of range");
                return nullptr;
            }
            // Cannot lose bits: readVertices has limited the mesh to 65535 vertices, so the
            // highest index is 65534.
            mesh->triangles.push_back(static_cast<uint16_t>(index));
        }
        mesh->hullLength = map.getInt("hull");
        // Edges are optional, and a value that is not an array is ignored instead of refused.
        if (const JsonValue* edges = map.find("edges"); edges && edges->isArray())
            for (const JsonValue& e : edges->items()) mesh->edges.push_back(static_cast<uint16_t>(e.asInt()));
        mesh->updateRegion();
        return mesh;
    }
    if (type == "boundingbox") {
        auto box = loader_.newBoundingBoxAttachment(skin, name);
        if (!box) return loaderFailed();
        int count = map.getInt("vertexCount");
        // vertexCount counts points and readVertices wants floats, hence the doubling; paths and
        // clips do the same.
        if (count < 0 || !readVertices(map, *box, static_cast<size_t>(count) * 2, where)) return nullptr;
        if (!readColor(map, "color", box->color, where)) return nullptr;
        return box;
    }
    if (type == "path") {
        auto path = loader_.newPathAttachment(skin, name);
        if (!path) return loaderFailed();
        path->closed = map.getBool("closed");
        path->constantSpeed = map.getBool("constantSpeed", true);
        int count = map.getInt("vertexCount");
        if (count < 0 || !readVertices(map, *path, static_cast<size_t>(count) * 2, where)) return nullptr;
        const JsonValue* lengths = map.find("lengths");
        // Expects one length per three vertices: a path of 12 vertices needs exactly 4.
        if (!lengths || !lengths->isArray() || lengths->size() != static_cast<size_t>(count / 3)) {
            fail(where, "path lengths do not match its vertex count");
            return nullptr;
        }
        // Lengths are distances along the path and must take the same scale as its vertices.
        for (const JsonValue& l : lengths->items()) path->lengths.push_back(l.asFloat() * scale_);
        if (!readColor(map, "color", path->color, where)) return nullptr;
        return path;
    }
    if (type == "point") {
        auto point = loader_.newPointAttachment(skin, name);
        if (!point) return loaderFailed();
        point->x = map.getFloat("x") * scale_;
        point->y = map.getFloat("y") * scale_;
        point->rotation = map.getFloat("rotation");
        if (!readColor(map, "color", point->color, where)) return nullptr;
        return point;
    }
    if (type == "clipping") {
        auto clip = loader_.newClippingAttachment(skin, name);
        if (!clip) return loaderFailed();
        if (const std::string* end = map.getStringPtr("end")) {
            // Kept as a pointer to the slot's data, which SkeletonClipping::clipEnd compares by
            // address. Without an "end" key no end slot is set here, while a name that matches no
            // slot is an error.
            clip->endSlot = data_->findSlot(*end);
            if (!clip->endSlot) {
                fail(where, "unknown clipping end slot '" + *end + "'");
                return nullptr;
            }
        }
        int count = map.getInt("vertexCount");
        if (count < 0 || !readVertices(map, *clip, static_cast<size_t>(count) * 2, where)) return nullptr;
        if (!readColor(map, "color", clip->color, where)) return nullptr;
        return clip;
    }
    fail(where, "unknown attachment type '" + type + "'");
    return nullptr;
}

// Runs after the last skin has been read, so a parent is found wherever it stands in the file.
bool Reader::linkMeshes() {
    for (LinkedMesh& link : linked_) {
        // An empty skin name means the default skin, which is null when the file has none; that is
        // reported like an unknown name.
        Skin* skin = link.skin.empty() ? data_->defaultSkin : data_->findSkin(link.skin);
        if (!skin)
            return fail(link.where, "linked mesh skin '" + (link.skin.empty() ? "default" : link.skin) + "' not found");
        // Searches the linked mesh's own slot, so parent and child must belong to the same slot.
        // The type check below is what makes the static_cast valid.
        Attachment* parent = skin->getAttachment(link.slotIndex, link.parent);
        if (!parent || parent->type() != AttachmentType::Mesh)
            return fail(link.where,
                        "linked mesh parent '" + link.parent + "' is not a mesh of skin '" + skin->name() + "'");
        auto* parentMesh = static_cast<MeshAttachment*>(parent);
        // When inheriting, this takes the parent's timeline attachment rather than the parent
        // itself, so the choice made for the parent carries over. Otherwise the mesh answers for
        // its own timelines.
        link.mesh->setTimelineAttachment(link.inheritTimelines ? parentMesh->timelineAttachment() : link.mesh.get());
        link.mesh->setParentMesh(parentMesh);
        // Delayed until here because the mesh has no geometry of its own until its parent is set.
        link.mesh->updateRegion();
    }
    linked_.clear();
    return true;
}

// Runs before the animations are read, so they can refer to events by name.
bool Reader::readEvents(const JsonValue& root) {
    const JsonValue* events = root.find("events");
    if (!events || events->isNull()) return true;
    if (!events->isObject()) return fail("events", "not an object");
    for (size_t i = 0; i < events->size(); ++i) {
        const JsonValue& map = (*events)[i];
        auto event = std::make_unique<EventData>(events->keys()[i]);
        event->intValue = map.getInt("int");
        event->floatValue = map.getFloat("float");
        event->stringValue = map.getString("string");
        event->audioPath = map.getString("audio");
        // Volume and balance are read only for events with audio; the others keep the defaults of
        // EventData.
        if (!event->audioPath.empty()) {
            event->volume = map.getFloat("volume", 1);
            event->balance = map.getFloat("balance");
        }
        data_->events.push_back(std::move(event));
    }
    return true;
}

} // namespace

// loader_ is taken from ownedLoader_, so the class must declare ownedLoader_ first, as members are
// initialised in the order of their declaration.
SkeletonJson::SkeletonJson(const Atlas& atlas)
    : ownedLoader_(std::make_unique<AtlasAttachmentLoader>(atlas)), loader_(ownedLoader_.get()) {}

// The loader is borrowed, not owned, and must stay alive for as long as this object reads with it.
SkeletonJson::SkeletonJson(AttachmentLoader& loader) : loader_(&loader) {}

SkeletonJson::~SkeletonJson() = default;

// The path does double duty: it prefixes error messages, and its stem becomes the name of the
// skeleton.
std::unique_ptr<SkeletonData> SkeletonJson::readFile(const std::string& path) {
    std::string text, why;
    if (!readTextFile(path, text, &why)) {
        error_ = path + ": cannot open skeleton file (" + why + ")";
        return nullptr;
    }
    return readData(text, path);
}

// A syntax error is reported here; errors in the content come from the Reader.
std::unique_ptr<SkeletonData> SkeletonJson::readData(std::string_view json, const std::string& fileName) {
    error_.clear();
    std::string parseError;
    auto root = JsonValue::parse(json, &parseError);
    if (!root) {
        error_ = fileName + ": " + parseError;
        return nullptr;
    }
    return readTree(*root, fileName);
}

// Can be called directly with a tree parsed elsewhere, so it clears the old error itself. A new
// Reader for each call means nothing carries over from an earlier load, not even a failed one.
std::unique_ptr<SkeletonData> SkeletonJson::readTree(const JsonValue& root, const std::string& fileName) {
    error_.clear();
    Reader reader(*loader_, scale_, fileName);
    return reader.read(root, error_);
}

} // namespace spine
