/*
 * Turns the animations object of a skeleton's JSON into Animation objects and appends them to
 * SkeletonData. For each animation, AnimationReader walks the sections in a fixed order, resolves
 * names against the slots, bones, constraints, skins and events loaded earlier, and gathers
 * timelines until read wraps them up. Timelines with curved channels go through readCurved, which
 * gets the reading and storing of a key as callbacks, so older and newer key spellings end up in
 * the same timeline types. Inside the reader, false means that fail has recorded the reason, and
 * loading stops there.
 */
#include "spine/AnimationJson.h"

#include "spine/Animation.h"
#include "spine/AttachmentTimeline.h"
#include "spine/BoneTimeline1.h"
#include "spine/BoneTimeline2.h"
#include "spine/DeformTimeline.h"
#include "spine/DrawOrderTimeline.h"
#include "spine/EventTimeline.h"
#include "spine/IkConstraintTimeline.h"
#include "spine/InheritTimeline.h"
#include "spine/JsonValue.h"
#include "spine/MeshAttachment.h"
#include "spine/PathConstraintTimeline.h"
#include "spine/PhysicsConstraintTimeline.h"
#include "spine/RegionAttachment.h"
#include "spine/SequenceTimeline.h"
#include "spine/SkeletonData.h"
#include "spine/SlotColorTimeline.h"
#include "spine/TransformConstraintTimeline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace spine {

namespace {

// The widest timeline is the two-colour one: four light channels plus three dark ones. Values has
// this fixed size and the read callbacks write straight into it, so a timeline with more channels
// needs a larger number here.
constexpr std::size_t MaxChannels = 7;
using Values = std::array<float, MaxChannels>;

template <class T> int indexByName(const std::vector<std::unique_ptr<T>>& items, std::string_view name) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i]->name == name) return static_cast<int>(i);
    return -1;
}

template <class T, std::size_t N>
bool lookup(const std::array<std::pair<std::string_view, T>, N>& table, std::string_view name, T& out) {
    for (const auto& [key, value] : table)
        if (key == name) {
            out = value;
            return true;
        }
    return false;
}

constexpr std::array<std::pair<std::string_view, Inherit>, 5> InheritNames{{
    {"normal", Inherit::Normal},
    {"onlyTranslation", Inherit::OnlyTranslation},
    {"noRotationOrReflection", Inherit::NoRotationOrReflection},
    {"noScale", Inherit::NoScale},
    {"noScaleOrReflection", Inherit::NoScaleOrReflection},
}};

constexpr std::array<std::pair<std::string_view, SequenceMode>, 7> SequenceModeNames{{
    {"hold", SequenceMode::Hold},
    {"once", SequenceMode::Once},
    {"loop", SequenceMode::Loop},
    {"pingpong", SequenceMode::Pingpong},
    {"onceReverse", SequenceMode::OnceReverse},
    {"loopReverse", SequenceMode::LoopReverse},
    {"pingpongReverse", SequenceMode::PingpongReverse},
}};

// The "reset" type is not listed: readPhysicsTimeline handles it before the lookup, because its
// keys have a time but no value.
constexpr std::array<std::pair<std::string_view, Property>, 7> PhysicsNames{{
    {"inertia", Property::PhysicsInertia},
    {"strength", Property::PhysicsStrength},
    {"damping", Property::PhysicsDamping},
    {"mass", Property::PhysicsMass},
    {"wind", Property::PhysicsWind},
    {"gravity", Property::PhysicsGravity},
    {"mix", Property::PhysicsMix},
}};

// Reads one animation at a time; the first failure wins and names where it happened.
class AnimationReader {
  public:
    // A version whose first character is 0 to 3 selects the older format; an empty version counts
    // as the newer one. `data`, `file` and `error` are kept as references, so all three must
    // outlive the reader.
    AnimationReader(SkeletonData& data, float scale, const std::string& file, std::string& error)
        : data_(data), scale_(scale), file_(file), error_(error),
          legacy_(!data.version.empty() && data.version[0] >= '0' && data.version[0] <= '3') {}

    bool read(const std::string& name, const JsonValue& map);

  private:
    using ReadValues = std::function<bool(const JsonValue& key, float* values)>;
    using SetFrame = std::function<void(std::size_t frame, float time, const JsonValue& key, const float* values)>;

    // Returns false so that callers can write `return fail(...)`. A message reads like "hero.json:
    // animation 'walk': bone 'arm' rotate: keys are not an array". Text already in `error_` is
    // kept.
    bool fail(const std::string& where, const std::string& why) {
        if (error_.empty()) error_ = file_ + ": animation '" + name_ + "': " + where + ": " + why;
        return false;
    }

    // Checks that `keys` is a non-empty array of objects in time order.
    bool checkKeys(const JsonValue& keys, const std::string& where);
    // Reads keys of a curved timeline with `channels` values per key; `cyScale` scales each channel's
    // bezier handle values like the values themselves.
    bool readCurved(const JsonValue& keys, CurveTimeline& timeline, std::size_t channels, const float* cyScale,
                    const ReadValues& read, const SetFrame& set, const std::string& where);
    // The curve of the segment from `key` (at t1, values v1) to the next key (t2, v2).
    bool readCurve(const JsonValue& key, const JsonValue& curve, CurveTimeline& timeline, std::size_t frame,
                   std::size_t channels, const float* cyScale, float t1, float t2, const float* v1, const float* v2,
                   const std::string& where);

    using OwnerIndex = std::function<int(const std::string& name)>; // -2 = no such owner
    using ReadTimeline =
        std::function<bool(int owner, const std::string& type, const JsonValue& keys, const std::string& where)>;
    // Walks {owner: {timelineType: [keys, ...]}} sections (slots, bones, path and physics constraints).
    bool readOwners(const JsonValue& map, const char* kind, const char* noSuch, const OwnerIndex& index,
                    const ReadTimeline& read);

    bool readSlotTimeline(int slot, const std::string& type, const JsonValue& keys, const std::string& where);
    bool readBoneTimeline(int bone, const std::string& type, const JsonValue& keys, const std::string& where);
    bool readIk(const JsonValue& map);
    bool readTransform(const JsonValue& map);
    bool readPathTimeline(int constraint, const std::string& type, const JsonValue& keys, const std::string& where);
    bool readPhysicsTimeline(int constraint, const std::string& type, const JsonValue& keys, const std::string& where);
    bool readAttachments(const JsonValue& map, bool legacyDeform);
    bool readDeform(int slot, const VertexAttachment& attachment, const JsonValue& keys, const std::string& where);
    bool readSequence(int slot, const Attachment& attachment, const JsonValue& keys, const std::string& where);
    bool readDrawOrder(const JsonValue& keys);
    bool readEvents(const JsonValue& keys);

    // Reads `n` colour channels from a hex string member ("RRGGBB" or "RRGGBBAA").
    bool readHex(const JsonValue& key, const char* member, bool withAlpha, float* out, const std::string& where);

    SkeletonData& data_;
    // Factor for lengths: translations, IK softness, deform offsets and some path values. Angles,
    // scale values, mixes and colours stay as written.
    float scale_;
    const std::string& file_;
    std::string& error_;
    std::string name_;
    bool legacy_ = false; // a 3.x export: other curve encoding, rotations interpolated the short way
    std::vector<std::unique_ptr<Timeline>> timelines_;
};

// A missing "time" counts as 0, so a key without one fails when it follows a key at a later time.
// Equal times pass, since only a step backwards is refused. An empty array passes too; callers
// test for it afterwards, because readCurved needs at least one key.
bool AnimationReader::checkKeys(const JsonValue& keys, const std::string& where) {
    if (!keys.isArray()) return fail(where, "keys are not an array");
    float last = -1;
    for (const JsonValue& key : keys.items()) {
        if (!key.isObject()) return fail(where, "a key is not an object");
        const float time = key.getFloat("time", 0);
        if (time < last) return fail(where, "keys are not in time order");
        last = time;
    }
    return true;
}

// `curve` belongs to the key at t1 and shapes the way to the key at t2. "stepped" applies to the
// whole frame, while bezier handles are set once per channel. A key without a curve never gets
// here, as the callers look for the member first.
bool AnimationReader::readCurve(const JsonValue& key, const JsonValue& curve, CurveTimeline& timeline,
                                std::size_t frame, std::size_t channels, const float* cyScale, float t1, float t2,
                                const float* v1, const float* v2, const std::string& where) {
    if (curve.isString()) {
        if (curve.asString() != "stepped") return fail(where, "unknown curve '" + curve.asString() + "'");
        timeline.setStepped(frame);
        return true;
    }
    if (legacy_) {
        // 3.x: one curve for every value, in fractions of the key interval and of the value change
        // ("curve": cx1 with "c2".."c4", or [cx1, cy1, cx2, cy2]). Mapped onto each value's change it is
        // the same polyline as a 4.x curve with absolute handles.
        float c[4];
        // A plain number is cx1; omitted members fall back to cy1 = 0 and cx2 = cy2 = 1.
        if (curve.isNumber()) {
            c[0] = curve.asFloat();
            c[1] = key.getFloat("c2", 0);
            c[2] = key.getFloat("c3", 1);
            c[3] = key.getFloat("c4", 1);
        } else if (curve.isArray() && curve.size() >= 4) {
            for (std::size_t k = 0; k < 4; ++k) c[k] = curve[k].asFloat();
        } else {
            return fail(where, "curve needs 4 numbers");
        }
        // Example with t1 = 1, t2 = 3, v1 = 10, v2 = 20 and curve [0.25, 0.1, 0.75, 1]: the
        // handles become (1.5, 11) and (2.5, 20). cyScale is not needed, because v1 and v2 are
        // scaled already and the fractions carry no unit.
        const float dt = t2 - t1;
        for (std::size_t ch = 0; ch < channels; ++ch) {
            const float dv = v2[ch] - v1[ch];
            timeline.setBezier(frame, ch, t1, v1[ch], t1 + c[0] * dt, v1[ch] + c[1] * dv, t1 + c[2] * dt,
                               v1[ch] + c[3] * dv, t2, v2[ch]);
        }
        return true;
    }
    // In the newer form the channels follow each other in one flat array, each as cx1, cy1, cx2,
    // cy2, so an rgba curve needs 16 numbers. Extra numbers are ignored.
    if (!curve.isArray() || curve.size() < channels * 4) return fail(where, "curve needs 4 numbers per value");
    for (std::size_t c = 0; c < channels; ++c) {
        // Channel 2 starts at number 8. The x handles are absolute times and stay as they are; the
        // y handles are values in file units and need the factor that was applied to v1 and v2.
        const std::size_t k = c * 4;
        timeline.setBezier(frame, c, t1, v1[c], curve[k].asFloat(), curve[k + 1].asFloat() * cyScale[c],
                           curve[k + 2].asFloat(), curve[k + 3].asFloat() * cyScale[c], t2, v2[c]);
    }
    return true;
}

// Walks the keys with a look-ahead of one, because a curve needs the values at both of its ends.
// `read` is called once per key and in file order, which the rotation unwrapping in
// readBoneTimeline relies on; `set` gets the finished values along with the key, for members that
// have no channel. `keys` must have passed checkKeys and must not be empty. `read` delivers scaled
// values, and `cyScale` has to repeat the same factors.
bool AnimationReader::readCurved(const JsonValue& keys, CurveTimeline& timeline, std::size_t channels,
                                 const float* cyScale, const ReadValues& read, const SetFrame& set,
                                 const std::string& where) {
    const auto& items = keys.items();
    Values values{}, next{};
    if (!read(items[0], values.data())) return false;
    for (std::size_t frame = 0; frame < items.size(); ++frame) {
        const JsonValue& key = items[frame];
        const float time = key.getFloat("time", 0);
        set(frame, time, key, values.data());
        // The last key starts no segment, so a curve on it is ignored.
        if (frame + 1 == items.size()) break;
        const JsonValue& nextKey = items[frame + 1];
        if (!read(nextKey, next.data())) return false;
        if (const JsonValue* curve = key.find("curve"))
            if (!readCurve(key, *curve, timeline, frame, channels, cyScale, time, nextKey.getFloat("time", 0),
                           values.data(), next.data(), where))
                return false;
        // Carries the look-ahead over; reading the key a second time would advance a callback that
        // keeps state twice.
        values = next;
    }
    return true;
}

// The string length must match the wanted channels exactly, so an eight-digit colour is refused
// where no alpha is expected and a six-digit one where it is. `out` is untouched on failure.
bool AnimationReader::readHex(const JsonValue& key, const char* member, bool withAlpha, float* out,
                              const std::string& where) {
    const std::string* hex = key.getStringPtr(member);
    Color color;
    if (!hex || hex->size() != (withAlpha ? 8u : 6u) || !Color::parseHex(*hex, color))
        return fail(where, std::string("bad colour '") + member + "'");
    out[0] = color.r;
    out[1] = color.g;
    out[2] = color.b;
    if (withAlpha) out[3] = color.a;
    return true;
}

// Builds one animation section by section. Sections may be missing; the order of the calls fixes
// the order in which Animation::apply later runs the timelines, whatever order the JSON has. The
// Animation is appended to the data only after every section present has succeeded, so a failure
// leaves no partial one there.
bool AnimationReader::read(const std::string& name, const JsonValue& map) {
    name_ = name;
    timelines_.clear();
    if (!map.isObject()) return fail("animation", "not an object");
    // Timeline order: slots, bones, constraints, attachments, draw order, events.
    using namespace std::placeholders;
    // Makes an owner lookup for readOwners. "Not found" becomes -2 because -1 is a valid owner
    // index for physics timelines. The returned function refers to `items`, which belongs to
    // `data_` and so outlasts the call.
    auto byName = [](const auto& items) {
        return [&items](const std::string& itemName) {
            const int i = indexByName(items, itemName);
            return i < 0 ? -2 : i;
        };
    };
    if (const JsonValue* v = map.find("slots");
        v && !readOwners(*v, "slot", "no such slot", byName(data_.slots),
                         std::bind(&AnimationReader::readSlotTimeline, this, _1, _2, _3, _4)))
        return false;
    if (const JsonValue* v = map.find("bones");
        v && !readOwners(*v, "bone", "no such bone", byName(data_.bones),
                         std::bind(&AnimationReader::readBoneTimeline, this, _1, _2, _3, _4)))
        return false;
    if (const JsonValue* v = map.find("ik"); v && !readIk(*v)) return false;
    if (const JsonValue* v = map.find("transform"); v && !readTransform(*v)) return false;
    if (const JsonValue* v = map.find("path");
        v && !readOwners(*v, "path", "no such path constraint", byName(data_.pathConstraints),
                         std::bind(&AnimationReader::readPathTimeline, this, _1, _2, _3, _4)))
        return false;
    // "" drives every physics constraint whose matching global flag is set.
    auto physicsIndex = [&](const std::string& constraintName) {
        return constraintName.empty() ? -1 : byName(data_.physicsConstraints)(constraintName);
    };
    if (const JsonValue* v = map.find("physics");
        v && !readOwners(*v, "physics", "no such physics constraint", physicsIndex,
                         std::bind(&AnimationReader::readPhysicsTimeline, this, _1, _2, _3, _4)))
        return false;
    // Both sections feed readAttachments: "attachments" has a level of timeline types below each
    // attachment, "deform" holds the keys directly.
    if (const JsonValue* v = map.find("attachments"); v && !readAttachments(*v, false)) return false;
    if (const JsonValue* v = map.find("deform"); v && !readAttachments(*v, true)) return false;
    const JsonValue* drawOrder = map.find("drawOrder");
    if (!drawOrder) drawOrder = map.find("draworder");
    if (drawOrder && !readDrawOrder(*drawOrder)) return false;
    if (const JsonValue* v = map.find("events"); v && !readEvents(*v)) return false;

    // The longest timeline decides; without any, the duration stays 0 and Animation::apply does no
    // wrapping.
    float duration = 0;
    for (const auto& timeline : timelines_) duration = std::max(duration, timeline->duration());
    data_.animations.push_back(std::make_unique<Animation>(name, std::move(timelines_), duration));
    timelines_.clear();
    return true;
}

// Shared walk for the sections with an owner level and a type level. It does the common checks, so
// `read` gets a known owner index and a non-empty, time-ordered key array and need not test these
// again. Error locations are built up on the way, as in "bone 'arm' rotate".
bool AnimationReader::readOwners(const JsonValue& map, const char* kind, const char* noSuch, const OwnerIndex& index,
                                 const ReadTimeline& read) {
    if (!map.isObject()) return fail(kind, "not an object");
    for (std::size_t i = 0; i < map.size(); ++i) {
        const std::string owner = std::string(kind) + " '" + map.keys()[i] + "'";
        const int ownerIndex = index(map.keys()[i]);
        if (ownerIndex == -2) return fail(owner, noSuch);
        const JsonValue& timelines = map[i];
        if (!timelines.isObject()) return fail(owner, "not an object");
        for (std::size_t t = 0; t < timelines.size(); ++t) {
            const std::string& type = timelines.keys()[t];
            const std::string where = owner + " " + type;
            if (!checkKeys(timelines[t], where)) return false;
            // An empty key array is skipped, not refused: it adds no timeline, and its type name
            // is not checked.
            if (timelines[t].size() == 0) continue;
            if (!read(ownerIndex, type, timelines[t], where)) return false;
        }
    }
    return true;
}

// Attachment keys are plain switches without curves, while the colour types share one path: the
// type name picks the channel layout and a matching `read` callback, and readCurved does the rest.
// "color" and "twoColor" are other names for "rgba" and "rgba2".
bool AnimationReader::readSlotTimeline(int slot, const std::string& type, const JsonValue& keys,
                                       const std::string& where) {
    const std::size_t count = keys.size();
    if (type == "attachment") {
        auto timeline = std::make_unique<AttachmentTimeline>(count, slot);
        for (std::size_t f = 0; f < count; ++f) {
            const std::string* name = keys[f].getStringPtr("name");
            timeline->setFrame(f, keys[f].getFloat("time", 0), name ? *name : std::string());
        }
        timelines_.push_back(std::move(timeline));
        return true;
    }

    using Channels = SlotColorTimeline::Channels;
    Channels channels;
    ReadValues read;
    if (type == "rgba" || type == "color") {
        channels = Channels::Rgba;
        read = [&](const JsonValue& key, float* v) { return readHex(key, "color", true, v, where); };
    } else if (type == "rgb") {
        channels = Channels::Rgb;
        read = [&](const JsonValue& key, float* v) { return readHex(key, "color", false, v, where); };
    } else if (type == "alpha") {
        channels = Channels::Alpha;
        read = [](const JsonValue& key, float* v) {
            v[0] = key.getFloat("value", 0);
            return true;
        };
    } else if (type == "rgba2" || type == "twoColor") {
        channels = Channels::Rgba2;
        // The light colour comes first with its alpha at v[3], then the dark colour at v[4] to
        // v[6]; the dark one has no alpha.
        read = [&](const JsonValue& key, float* v) {
            return readHex(key, "light", true, v, where) && readHex(key, "dark", false, v + 4, where);
        };
    } else if (type == "rgb2") {
        channels = Channels::Rgb2;
        read = [&](const JsonValue& key, float* v) {
            return readHex(key, "light", false, v, where) && readHex(key, "dark", false, v + 3, where);
        };
    } else {
        return fail(where, "unknown slot timeline");
    }
    auto timeline = std::make_unique<SlotColorTimeline>(channels, keys.size(), slot);
    // One entry of each frame is its time, so the channel count is one less.
    const std::size_t n = timeline->frameEntries() - 1;
    static constexpr float Unscaled[MaxChannels] = {1, 1, 1, 1, 1, 1, 1};
    // The raw pointer lets the callback reach the concrete setFrame. It stays valid because
    // ownership moves to `timelines_` only after readCurved has returned.
    SlotColorTimeline* tl = timeline.get();
    if (!readCurved(
            keys, *timeline, n, Unscaled, read,
            [tl](std::size_t f, float time, const JsonValue&, const float* v) { tl->setFrame(f, time, v); }, where))
        return false;
    timelines_.push_back(std::move(timeline));
    return true;
}

// Handles three shapes: inherit switches without curves, one-channel timelines listed in Singles,
// and two-channel ones with x and y. Only translations take the length scale. An omitted scale
// value counts as 1, other omitted values as 0.
bool AnimationReader::readBoneTimeline(int bone, const std::string& type, const JsonValue& keys,
                                       const std::string& where) {
    const std::size_t count = keys.size();
    if (type == "inherit") {
        auto timeline = std::make_unique<InheritTimeline>(count, bone);
        for (std::size_t f = 0; f < count; ++f) {
            Inherit inherit;
            const std::string name = keys[f].getString("inherit", "normal");
            if (!lookup(InheritNames, name, inherit)) return fail(where, "unknown inherit mode '" + name + "'");
            timeline->setFrame(f, keys[f].getFloat("time", 0), inherit);
        }
        timelines_.push_back(std::move(timeline));
        return true;
    }

    struct Single {
        std::string_view type;
        Property property;
        float defaultValue;
        bool scaled;
    };
    static constexpr std::array<Single, 7> Singles{{
        {"rotate", Property::Rotate, 0, false},
        {"translatex", Property::X, 0, true},
        {"translatey", Property::Y, 0, true},
        {"scalex", Property::ScaleX, 1, false},
        {"scaley", Property::ScaleY, 1, false},
        {"shearx", Property::ShearX, 0, false},
        {"sheary", Property::ShearY, 0, false},
    }};
    for (const Single& s : Singles) {
        if (type != s.type) continue;
        auto timeline = std::make_unique<BoneTimeline1>(s.property, count, bone);
        const float scale = s.scaled ? scale_ : 1;
        const float defaultValue = s.defaultValue;
        BoneTimeline1* tl = timeline.get();
        // 3.x interpolated rotations the short way round: unwrapping the keys gives that with plain
        // interpolation (keys are read in order, once each).
        const bool unwrap = legacy_ && s.property == Property::Rotate;
        // State shared by successive calls of the read callback: the previous key's angle as
        // written and as unwrapped. Both are needed, since the step comes from the written angles
        // but is added to the unwrapped one.
        float lastRaw = 0, lastValue = 0;
        bool firstKey = true;
        const bool ok = readCurved(
            keys, *timeline, 1, &scale,
            [&, scale, defaultValue](const JsonValue& key, float* v) {
                // 3.x wrote rotate values as "angle"
                const JsonValue* value = key.find("value");
                if (!value) value = key.find("angle");
                const float raw = value ? value->asFloat(defaultValue) : defaultValue;
                float result = raw;
                if (unwrap && !firstKey) {
                    // Reduces the step to the range from -180 up to, but not including, 180. For
                    // keys 170 and -170, d is -340 and floor(-160 / 360) is -1, so the step is 20
                    // and the result 190. Another 170 after that steps back by 20 to 170. A half
                    // turn becomes -180 in either direction.
                    const float d = raw - lastRaw;
                    result = lastValue + d - 360 * std::floor((d + 180) / 360);
                }
                firstKey = false;
                lastRaw = raw;
                lastValue = result;
                v[0] = result * scale;
                return true;
            },
            [tl](std::size_t f, float time, const JsonValue&, const float* v) { tl->setFrame(f, time, v[0]); }, where);
        if (!ok) return false;
        timelines_.push_back(std::move(timeline));
        return true;
    }

    Property property;
    float defaultValue = 0, scale = 1;
    if (type == "translate") {
        property = Property::X;
        scale = scale_;
    } else if (type == "scale") {
        property = Property::ScaleX;
        defaultValue = 1;
    } else if (type == "shear") {
        property = Property::ShearX;
    } else {
        return fail(where, "unknown bone timeline");
    }
    auto timeline = std::make_unique<BoneTimeline2>(property, count, bone);
    const float scales[2] = {scale, scale};
    BoneTimeline2* tl = timeline.get();
    const bool ok = readCurved(
        keys, *timeline, 2, scales,
        [scale, defaultValue](const JsonValue& key, float* v) {
            v[0] = key.getFloat("x", defaultValue) * scale;
            v[1] = key.getFloat("y", defaultValue) * scale;
            return true;
        },
        [tl](std::size_t f, float time, const JsonValue&, const float* v) { tl->setFrame(f, time, v[0], v[1]); },
        where);
    if (!ok) return false;
    timelines_.push_back(std::move(timeline));
    return true;
}

// The section maps constraint names directly to keys, with no type level, so it can't go through
// readOwners and makes the same checks itself. Mix and softness are curve channels; bend
// direction, compress and stretch are taken from the key when its frame is set, and curves don't
// affect them.
bool AnimationReader::readIk(const JsonValue& map) {
    if (!map.isObject()) return fail("ik", "not an object");
    for (std::size_t i = 0; i < map.size(); ++i) {
        const std::string& name = map.keys()[i];
        const std::string where = "ik '" + name + "'";
        const int index = indexByName(data_.ikConstraints, name);
        if (index < 0) return fail(where, "no such IK constraint");
        if (!checkKeys(map[i], where)) return false;
        if (map[i].size() == 0) continue;
        auto timeline = std::make_unique<IkConstraintTimeline>(map[i].size(), index);
        // Softness is a length, so its values and its curve handles take the scale; mix is a ratio
        // and doesn't.
        const float scales[2] = {1, scale_};
        const float scale = scale_;
        IkConstraintTimeline* tl = timeline.get();
        const bool ok = readCurved(
            map[i], *timeline, 2, scales,
            [scale](const JsonValue& key, float* v) {
                v[0] = key.getFloat("mix", 1);
                v[1] = key.getFloat("softness", 0) * scale;
                return true;
            },
            [tl](std::size_t f, float time, const JsonValue& key, const float* v) {
                tl->setFrame(f, time, v[0], v[1], key.getBool("bendPositive", true) ? 1 : -1,
                             key.getBool("compress", false), key.getBool("stretch", false));
            },
            where);
        if (!ok) return false;
        timelines_.push_back(std::move(timeline));
    }
    return true;
}

// Has the same shape as readIk, with six mixes per key that are plain ratios. A curve in the newer
// form therefore needs 24 numbers.
bool AnimationReader::readTransform(const JsonValue& map) {
    if (!map.isObject()) return fail("transform", "not an object");
    static constexpr float Unscaled[6] = {1, 1, 1, 1, 1, 1};
    for (std::size_t i = 0; i < map.size(); ++i) {
        const std::string& name = map.keys()[i];
        const std::string where = "transform '" + name + "'";
        const int index = indexByName(data_.transformConstraints, name);
        if (index < 0) return fail(where, "no such transform constraint");
        if (!checkKeys(map[i], where)) return false;
        if (map[i].size() == 0) continue;
        auto timeline = std::make_unique<TransformConstraintTimeline>(map[i].size(), index);
        TransformConstraintTimeline* tl = timeline.get();
        const bool ok = readCurved(
            map[i], *timeline, 6, Unscaled,
            [](const JsonValue& key, float* v) {
                // Each mix tries the newer name, then the older one or a sibling channel. The
                // order of the lines matters, since mixY falls back to v[1] and mixScaleY to v[3]:
                // a key with only "translateMix": 0.5 gives 0.5 for both x and y, and 1 for the
                // rest.
                v[0] = key.getFloat("mixRotate", key.getFloat("rotateMix", 1));
                v[1] = key.getFloat("mixX", key.getFloat("translateMix", 1));
                v[2] = key.getFloat("mixY", v[1]);
                v[3] = key.getFloat("mixScaleX", key.getFloat("scaleMix", 1));
                v[4] = key.getFloat("mixScaleY", v[3]);
                v[5] = key.getFloat("mixShearY", key.getFloat("shearMix", 1));
                return true;
            },
            [tl](std::size_t f, float time, const JsonValue&, const float* v) { tl->setFrame(f, time, v); }, where);
        if (!ok) return false;
        timelines_.push_back(std::move(timeline));
    }
    return true;
}

// Whether a position or spacing is a length depends on the constraint's mode, so its data is
// looked up first and only the length modes take the scale. `index` can be used directly, because
// readOwners has refused unknown names and the path lookup never gives -1.
bool AnimationReader::readPathTimeline(int index, const std::string& type, const JsonValue& keys,
                                       const std::string& where) {
    const PathConstraintData& constraint = *data_.pathConstraints[static_cast<std::size_t>(index)];
    Property property;
    float scale = 1;
    std::size_t channels = 1;
    if (type == "position") {
        property = Property::PathConstraintPosition;
        if (constraint.positionMode == PositionMode::Fixed) scale = scale_;
    } else if (type == "spacing") {
        property = Property::PathConstraintSpacing;
        if (constraint.spacingMode == SpacingMode::Length || constraint.spacingMode == SpacingMode::Fixed)
            scale = scale_;
    } else if (type == "mix") {
        property = Property::PathConstraintMix;
        channels = 3;
    } else {
        return fail(where, "unknown path timeline");
    }
    auto timeline = std::make_unique<PathConstraintTimeline>(property, keys.size(), index);
    const float scales[3] = {scale, 1, 1};
    PathConstraintTimeline* tl = timeline.get();
    ReadValues read;
    if (channels == 1) {
        // Older keys name the value after the timeline itself; that member is used when "value" is
        // missing.
        const char* legacy = property == Property::PathConstraintPosition ? "position" : "spacing";
        read = [scale, legacy](const JsonValue& key, float* v) {
            v[0] = key.getFloat("value", key.getFloat(legacy, 0)) * scale;
            return true;
        };
    } else {
        read = [](const JsonValue& key, float* v) {
            v[0] = key.getFloat("mixRotate", key.getFloat("rotateMix", 1));
            v[1] = key.getFloat("mixX", key.getFloat("translateMix", 1));
            v[2] = key.getFloat("mixY", v[1]);
            return true;
        };
    }
    if (!readCurved(
            keys, *timeline, channels, scales, read,
            [tl](std::size_t f, float time, const JsonValue&, const float* v) { tl->setFrame(f, time, v); }, where))
        return false;
    timelines_.push_back(std::move(timeline));
    return true;
}

// `index` may be -1, for the empty constraint name that read lets through, so it must not be used
// here as a subscript into `data_.physicsConstraints`.
bool AnimationReader::readPhysicsTimeline(int index, const std::string& type, const JsonValue& keys,
                                          const std::string& where) {
    static constexpr float Unscaled[1] = {1};
    if (type == "reset") {
        auto timeline = std::make_unique<PhysicsResetTimeline>(keys.size(), index);
        for (std::size_t f = 0; f < keys.size(); ++f) timeline->setFrame(f, keys[f].getFloat("time", 0));
        timelines_.push_back(std::move(timeline));
        return true;
    }
    Property property;
    if (!lookup(PhysicsNames, type, property)) return fail(where, "unknown physics timeline");
    auto timeline = std::make_unique<PhysicsConstraintTimeline>(property, keys.size(), index);
    PhysicsConstraintTimeline* tl = timeline.get();
    const bool ok = readCurved(
        keys, *timeline, 1, Unscaled,
        [](const JsonValue& key, float* v) {
            v[0] = key.getFloat("value", 0);
            return true;
        },
        [tl](std::size_t f, float time, const JsonValue&, const float* v) { tl->setFrame(f, time, v[0]); }, where);
    if (!ok) return false;
    timelines_.push_back(std::move(timeline));
    return true;
}

// Walks skin, slot, attachment and, outside the legacy form, timeline type. An attachment is found
// by skin, slot index and key together, as the same key may stand for different attachments in
// different skins. Skins have to be loaded before this runs, or the lookups fail.
bool AnimationReader::readAttachments(const JsonValue& map, bool legacyDeform) {
    const char* section = legacyDeform ? "deform" : "attachments";
    if (!map.isObject()) return fail(section, "not an object");
    for (std::size_t s = 0; s < map.size(); ++s) {
        const std::string& skinName = map.keys()[s];
        const Skin* skin = data_.findSkin(skinName);
        if (!skin) return fail(std::string(section) + " skin '" + skinName + "'", "no such skin");
        const JsonValue& slots = map[s];
        if (!slots.isObject()) return fail(std::string(section) + " skin '" + skinName + "'", "not an object");
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const std::string& slotName = slots.keys()[i];
            const int slot = indexByName(data_.slots, slotName);
            if (slot < 0) return fail(std::string(section) + " slot '" + slotName + "'", "no such slot");
            const JsonValue& attachments = slots[i];
            if (!attachments.isObject())
                return fail(std::string(section) + " slot '" + slotName + "'", "not an object");
            for (std::size_t a = 0; a < attachments.size(); ++a) {
                const std::string& key = attachments.keys()[a];
                const std::string where = std::string(section) + " '" + skinName + "/" + slotName + "/" + key + "'";
                const Attachment* attachment = skin->getAttachment(slot, key);
                if (!attachment) return fail(where, "no such attachment");
                const JsonValue& timelines = attachments[a];
                if (legacyDeform) {
                    const auto* vertex = dynamic_cast<const VertexAttachment*>(attachment);
                    if (!vertex) return fail(where, "deform needs a mesh-like attachment");
                    if (!checkKeys(timelines, where)) return false;
                    if (timelines.size() > 0 && !readDeform(slot, *vertex, timelines, where)) return false;
                    continue;
                }
                if (!timelines.isObject()) return fail(where, "not an object");
                for (std::size_t t = 0; t < timelines.size(); ++t) {
                    const std::string& type = timelines.keys()[t];
                    const std::string at = where + " " + type;
                    const JsonValue& keys = timelines[t];
                    if (!checkKeys(keys, at)) return false;
                    if (keys.size() == 0) continue;
                    if (type == "deform") {
                        const auto* vertex = dynamic_cast<const VertexAttachment*>(attachment);
                        if (!vertex) return fail(at, "deform needs a mesh-like attachment");
                        if (!readDeform(slot, *vertex, keys, at)) return false;
                    } else if (type == "sequence") {
                        if (!readSequence(slot, *attachment, keys, at)) return false;
                    } else {
                        return fail(at, "unknown attachment timeline");
                    }
                }
            }
        }
    }
    return true;
}

// A key stores only a run of changed values, starting at `offset`; this expands it to one full
// vector per frame. Unweighted attachments get absolute positions, setup plus offsets, while
// weighted ones keep bare offsets from zero. readCurved doesn't fit, because a frame here is a
// whole vector and not a few channels, so the loop calls readCurve itself.
bool AnimationReader::readDeform(int slot, const VertexAttachment& attachment, const JsonValue& keys,
                                 const std::string& where) {
    const bool weighted = attachment.isWeighted();
    const std::vector<float>& setup = attachment.vertices;
    // Weighted vertices are stored as triples of x, y and weight, of which only x and y can be
    // deformed: 12 stored floats give 8 deform values.
    const std::size_t length = weighted ? setup.size() / 3 * 2 : setup.size();
    const std::size_t count = keys.size();
    auto timeline = std::make_unique<DeformTimeline>(count, slot, attachment);
    for (std::size_t f = 0; f < count; ++f) {
        const JsonValue& key = keys[f];
        const float time = key.getFloat("time", 0);
        std::vector<float> deform;
        const JsonValue* vertices = key.find("vertices");
        if (!vertices || vertices->isNull()) {
            deform = weighted ? std::vector<float>(length, 0.f) : setup;
        } else {
            if (!vertices->isArray()) return fail(where, "vertices are not an array");
            const int offset = key.getInt("offset", 0);
            // The negative test comes first, since casting a negative offset to size_t would give
            // a huge number. A run that ends exactly at `length` is accepted.
            if (offset < 0 || static_cast<std::size_t>(offset) + vertices->size() > length)
                return fail(where, "key at " + std::to_string(time) + " writes past the attachment's " +
                                       std::to_string(length) + " vertex values");
            deform.assign(length, 0.f);
            // Unweighted example: setup 0, 0, 10, 0 with offset 2, vertices 1, 2 and scale 0.5
            // gives 0, 0, 0.5, 1 and, with the setup added, 0, 0, 10.5, 1. Only the offsets are
            // scaled here, so the setup values must already be at that scale.
            for (std::size_t i = 0; i < vertices->size(); ++i)
                deform[static_cast<std::size_t>(offset) + i] = (*vertices)[i].asFloat() * scale_;
            if (!weighted)
                for (std::size_t i = 0; i < length; ++i) deform[i] += setup[i];
        }
        timeline->setFrame(f, time, std::move(deform));
        if (f + 1 == count) break;
        if (const JsonValue* curve = key.find("curve")) {
            // Deform curves run in percent space, from (t1, 0) to (t2, 1).
            static constexpr float Unscaled[1] = {1};
            const float from = 0, to = 1;
            if (!readCurve(key, *curve, *timeline, f, 1, Unscaled, time, keys[f + 1].getFloat("time", 0), &from, &to,
                           where))
                return false;
        }
    }
    timelines_.push_back(std::move(timeline));
    return true;
}

bool AnimationReader::readSequence(int slot, const Attachment& attachment, const JsonValue& keys,
                                   const std::string& where) {
    // Stays null for an attachment that is neither a region nor a mesh, so such types and those
    // without a sequence get the same error.
    const Sequence* sequence = nullptr;
    if (const auto* region = dynamic_cast<const RegionAttachment*>(&attachment)) sequence = region->sequence.get();
    else if (const auto* mesh = dynamic_cast<const MeshAttachment*>(&attachment)) sequence = mesh->sequence.get();
    if (!sequence) return fail(where, "the attachment has no sequence");
    auto timeline = std::make_unique<SequenceTimeline>(keys.size(), slot, attachment, *sequence);
    float lastDelay = 0;
    for (std::size_t f = 0; f < keys.size(); ++f) {
        const JsonValue& key = keys[f];
        SequenceMode mode;
        const std::string modeName = key.getString("mode", "hold");
        if (!lookup(SequenceModeNames, modeName, mode)) return fail(where, "unknown mode '" + modeName + "'");
        // A key without a delay repeats the one before it: 0.1, none, 0.2 become 0.1, 0.1, 0.2,
        // and the first key falls back to 0. Mode and index are not carried over; they default to
        // "hold" and 0 on each key.
        const float delay = key.getFloat("delay", lastDelay);
        timeline->setFrame(f, key.getFloat("time", 0), mode, key.getInt("index", 0), delay);
        lastDelay = delay;
    }
    timelines_.push_back(std::move(timeline));
    return true;
}

// Turns each key's list of moved slots into a complete order, where order[position] is a slot
// index. It goes up the slots once per key, so the entries must be sorted by slot index. The slots
// have to be loaded first, as their number fixes the size of the order.
bool AnimationReader::readDrawOrder(const JsonValue& keys) {
    if (!checkKeys(keys, "drawOrder")) return false;
    if (keys.size() == 0) return true;
    const int slotCount = static_cast<int>(data_.slots.size());
    auto timeline = std::make_unique<DrawOrderTimeline>(keys.size(), data_.slots.size());
    for (std::size_t f = 0; f < keys.size(); ++f) {
        const JsonValue& key = keys[f];
        const float time = key.getFloat("time", 0);
        const JsonValue* offsets = key.find("offsets");
        if (!offsets || offsets->isNull()) {
            // A key without offsets stores an empty vector, not the written-out order 0, 1, 2 and
            // so on that an empty offsets array would give.
            timeline->setFrame(f, time, {});
            continue;
        }
        if (!offsets->isArray()) return fail("drawOrder", "offsets are not an array");
        // Listed slots move by their offset; the others keep their relative order in the gaps.
        std::vector<int> order(static_cast<std::size_t>(slotCount), -1);
        std::vector<int> unchanged;
        int original = 0;
        for (const JsonValue& entry : offsets->items()) {
            const std::string slotName = entry.getString("slot");
            const int slot = indexByName(data_.slots, slotName);
            if (slot < 0) return fail("drawOrder slot '" + slotName + "'", "no such slot");
            // Also catches a slot listed twice, because `original` has already moved past it.
            if (slot < original) return fail("drawOrder slot '" + slotName + "'", "offsets not in slot order");
            while (original != slot) unchanged.push_back(original++);
            const int target = original + entry.getInt("offset", 0);
            // Refusing a taken position keeps the number of free positions equal to the number of
            // unlisted slots, which the filling loop below depends on.
            if (target < 0 || target >= slotCount || order[static_cast<std::size_t>(target)] != -1)
                return fail("drawOrder slot '" + slotName + "'", "offset moves it outside the draw order or onto "
                                                                 "another slot");
            order[static_cast<std::size_t>(target)] = original++;
        }
        while (original < slotCount) unchanged.push_back(original++);
        // Fills the gaps from the back, taking the largest unlisted slot first. With 4 slots and
        // slot 0 moved by 2, order[2] is 0 and `unchanged` is 1, 2, 3, which gives 1, 2, 0, 3.
        // back() never meets an empty vector, because there are as many gaps as unlisted slots.
        for (int i = slotCount - 1; i >= 0; --i) {
            if (order[static_cast<std::size_t>(i)] != -1) continue;
            order[static_cast<std::size_t>(i)] = unchanged.back();
            unchanged.pop_back();
        }
        timeline->setFrame(f, time, std::move(order));
    }
    timelines_.push_back(std::move(timeline));
    return true;
}

// Looks up each event by name in the skeleton's event data, which supplies the int, float and
// string values that a key leaves out. The time is stored in the Event itself, so setFrame gets no
// separate one.
bool AnimationReader::readEvents(const JsonValue& keys) {
    if (!checkKeys(keys, "events")) return false;
    if (keys.size() == 0) return true;
    auto timeline = std::make_unique<EventTimeline>(keys.size());
    for (std::size_t f = 0; f < keys.size(); ++f) {
        const JsonValue& key = keys[f];
        const std::string name = key.getString("name");
        const EventData* data = data_.findEvent(name);
        if (!data) return fail("event '" + name + "'", "no such event");
        auto event = std::make_unique<Event>(key.getFloat("time", 0), *data);
        event->intValue = key.getInt("int", data->intValue);
        event->floatValue = key.getFloat("float", data->floatValue);
        event->stringValue = key.getString("string", data->stringValue);
        // Volume and balance are read only for events with an audio path, and fall back to 1 and
        // 0, not to values from the event data.
        if (!data->audioPath.empty()) {
            event->volume = key.getFloat("volume", 1);
            event->balance = key.getFloat("balance", 0);
        }
        timeline->setFrame(f, std::move(event));
    }
    timelines_.push_back(std::move(timeline));
    return true;
}

} // namespace

// Reads the animations in file order and stops at the first failure; those read before it stay in
// `data.animations`. Whatever they refer to by name must be in `data` already.
bool readAnimations(const JsonValue& animations, SkeletonData& data, float scale, const std::string& file,
                    std::string* error) {
    // Gives the reader a string to write to when the caller passes a null `error`, so fail needs
    // no null check.
    std::string unused;
    std::string& why = error ? *error : unused;
    if (!animations.isObject()) {
        why = file + ": animations: not an object";
        return false;
    }
    AnimationReader reader(data, scale, file, why);
    for (std::size_t i = 0; i < animations.size(); ++i)
        if (!reader.read(animations.keys()[i], animations[i])) return false;
    return true;
}

} // namespace spine
