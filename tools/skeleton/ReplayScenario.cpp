/*
 * Replays a scripted animation scenario at a fixed time step and writes the outcome as JSON text.
 * `Scenario::read` turns the parsed file into commands and frame lists. `run` then loads the
 * skeleton, applies the skins and, frame by frame, carries out the commands, advances the
 * animation state, applies it and updates the skeleton. Tracks and pose go into one `Writer` for
 * the recorded frames only, while a listener fills a second one with events from every frame. A
 * command that fails ends the replay.
 */
#include "ReplayScenario.h"

#include "spine/Animation.h"
#include "spine/AnimationState.h"
#include "spine/AnimationStateData.h"
#include "spine/Atlas.h"
#include "spine/Event.h"
#include "spine/EventData.h"
#include "spine/JsonValue.h"
#include "spine/MeshAttachment.h"
#include "spine/PointAttachment.h"
#include "spine/RegionAttachment.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonData.h"
#include "spine/SkeletonJson.h"
#include "spine/Skin.h"
#include "spine/VertexAttachment.h"

#include <cmath>
#include <cstdio>

namespace replay {

using namespace spine;

namespace {

// Compact JSON text with floats at 9 significant digits (enough to read back the same float).
class Writer {
  public:
    // Callers append brackets and braces here themselves. The writer keeps no nesting state, so
    // balancing them is up to the caller.
    std::string text;

    void num(float v) {
        // JSON has no way to write NaN or infinity, so both become null.
        if (std::isnan(v) || std::isinf(v)) {
            text += "null";
            return;
        }
        if (v == 0) v = 0; // no "-0"
        char buf[32];
        // 0.1f comes out as 0.100000001, which reads back as the same float.
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
        text += buf;
    }
    void integer(long v) { text += std::to_string(v); }
    void str(const std::string& s) {
        text += '"';
        // Only quotes, backslashes and control characters are escaped; UTF-8 bytes pass through.
        // The cast to unsigned matters where `char` is signed: a byte above 0x7f would be negative
        // there and look like a control character.
        for (char c : s) {
            if (c == '"' || c == '\\') {
                text += '\\';
                text += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                text += buf;
            } else {
                text += c;
            }
        }
        text += '"';
    }
    void key(const char* k) {
        str(k);
        text += ':';
    }
    // Call it before each element. The flag belongs to the caller, so nested lists each keep their
    // own.
    void comma(bool& first) {
        if (!first) text += ',';
        first = false;
    }
    // Members after the first: ,"key":value
    void field(const char* k, float v) {
        text += ',';
        key(k);
        num(v);
    }
    void field(const char* k, const std::string& v) {
        text += ',';
        key(k);
        str(v);
    }
    // Has its own name because, as an overload of `field`, an int argument would convert equally
    // well to `float` and to `long` and be ambiguous.
    void intField(const char* k, long v) {
        text += ',';
        key(k);
        integer(v);
    }
};

// These words go into the output, so changing one makes it differ from existing recordings.
const char* typeName(EventType type) {
    switch (type) {
    case EventType::Start:
        return "start";
    case EventType::Interrupt:
        return "interrupt";
    case EventType::End:
        return "end";
    case EventType::Complete:
        return "complete";
    case EventType::Dispose:
        return "dispose";
    case EventType::Event:
        return "event";
    }
    return "?";
}

// A linked mesh is written as "mesh", so the output does not tell the two apart.
const char* attachmentTypeName(AttachmentType type) {
    switch (type) {
    case AttachmentType::Region:
        return "region";
    case AttachmentType::Mesh:
    case AttachmentType::LinkedMesh:
        return "mesh";
    case AttachmentType::BoundingBox:
        return "boundingbox";
    case AttachmentType::Path:
        return "path";
    case AttachmentType::Point:
        return "point";
    case AttachmentType::Clipping:
        return "clipping";
    }
    return "?";
}

// Appends the "vertices" member, in drawing order. Slots without an attachment or on an inactive
// bone are left out, so a position in the array is not a slot index; the slot's name identifies
// each entry.
void writeVertices(Writer& w, const Skeleton& skeleton) {
    w.key("vertices");
    w.text += '[';
    bool first = true;
    std::vector<float> xy;
    for (const Slot* slot : skeleton.drawOrder()) {
        Attachment* attachment = slot->attachment();
        if (!attachment || !slot->bone().isActive()) continue;
        // The buffer is reused between slots. Clearing it means that an attachment matching none
        // of the types below writes an empty list, not the numbers of the slot before.
        xy.clear();
        if (auto* region = dynamic_cast<RegionAttachment*>(attachment)) {
            // Four corners with an x and a y each.
            xy.resize(8);
            region->computeWorldVertices(*slot, xy.data());
        } else if (auto* vertex = dynamic_cast<VertexAttachment*>(attachment)) {
            // The length counts floats, not points: a mesh with 10 vertices needs 20.
            xy.resize(static_cast<std::size_t>(vertex->worldVerticesLength));
            vertex->computeWorldVertices(*slot, xy.data());
        } else if (auto* point = dynamic_cast<PointAttachment*>(attachment)) {
            // A point has no outline, so its three numbers are x, y and the world rotation.
            xy.resize(3);
            point->computeWorldPosition(slot->bone(), xy[0], xy[1]);
            xy[2] = point->computeWorldRotation(slot->bone());
        }
        w.comma(first);
        w.text += '{';
        w.key("slot");
        w.str(slot->data().name);
        w.field("attachment", attachment->name());
        w.text += ',';
        w.key("type");
        w.text += '"';
        w.text += attachmentTypeName(attachment->type());
        w.text += "\",";
        w.key("xy");
        w.text += '[';
        for (std::size_t i = 0; i < xy.size(); ++i) {
            if (i) w.text += ',';
            w.num(xy[i]);
        }
        w.text += "]}";
    }
    w.text += ']';
}

// Appends the "tracks" member, an array indexed by track number. An empty track is written as null
// so that the ones after it keep their index.
void writeTracks(Writer& w, const AnimationState& state) {
    w.key("tracks");
    w.text += '[';
    bool first = true;
    for (const TrackEntry* entry : state.tracks()) {
        w.comma(first);
        if (!entry) {
            w.text += "null";
            continue;
        }
        w.text += '{';
        w.key("animation");
        w.str(entry->animation().name());
        const std::pair<const char*, float> fields[] = {
            {"trackTime", entry->trackTime()}, {"animationTime", entry->animationTime()}, {"delay", entry->delay()},
            {"mixTime", entry->mixTime()},     {"mixDuration", entry->mixDuration()},     {"alpha", entry->alpha()}};
        for (const auto& [name, value] : fields) w.field(name, value);
        w.text += ',';
        w.key("mixingFrom");
        w.text += '[';
        bool firstFrom = true;
        // Follows the chain of animations still being mixed out, the newest first. If B is set
        // while A plays, and C before that mix ends, the entry for C lists B and then A.
        for (const TrackEntry* from = entry->mixingFrom(); from; from = from->mixingFrom()) {
            w.comma(firstFrom);
            w.text += '{';
            w.key("animation");
            w.str(from->animation().name());
            const std::pair<const char*, float> fromFields[] = {{"trackTime", from->trackTime()},
                                                                {"animationTime", from->animationTime()},
                                                                {"mixTime", from->mixTime()},
                                                                {"mixDuration", from->mixDuration()}};
            for (const auto& [name, value] : fromFields) w.field(name, value);
            w.text += '}';
        }
        w.text += "],";
        w.key("queued");
        w.text += '[';
        bool firstQueued = true;
        // The entries waiting behind this one, in the order they will play.
        for (const TrackEntry* next = entry->next(); next; next = next->next()) {
            w.comma(firstQueued);
            w.text += '{';
            w.key("animation");
            w.str(next->animation().name());
            w.field("delay", next->delay());
            w.field("mixDuration", next->mixDuration());
            w.text += ',';
            w.key("loop");
            w.text += next->loop() ? "true" : "false";
            w.text += '}';
        }
        w.text += "]}";
    }
    w.text += ']';
}

// Turns each animation event into a JSON object as it fires. `run` sets `frame` and `phase` before
// the calls that can raise events, so each record tells whether it came from a command, from the
// update or from the apply step.
struct Recorder {
    Writer events;
    // Kept across frames, because the events form one flat array for the whole run.
    bool first = true;
    int frame = 0;
    const char* phase = "cmd";

    // Everything needed is turned into text at once, so no pointer to the entry or the event is
    // kept after the call.
    void record(EventType type, const TrackEntry& entry, const Event* event) {
        Writer& w = events;
        w.comma(first);
        w.text += '{';
        w.key("frame");
        w.integer(frame);
        w.field("phase", phase);
        w.field("type", typeName(type));
        w.intField("track", entry.trackIndex());
        w.field("animation", entry.animation().name());
        w.field("trackTime", entry.trackTime());
        w.field("animationTime", entry.animationTime());
        // The "event" member is left out when there is no event. Its name comes from the shared
        // data, the other values from this one occurrence.
        if (event) {
            w.text += ',';
            w.key("event");
            w.text += '{';
            w.key("name");
            w.str(event->data().name);
            w.field("time", event->time());
            w.intField("int", event->intValue);
            w.field("float", event->floatValue);
            w.field("string", event->stringValue);
            w.field("volume", event->volume);
            w.field("balance", event->balance);
            w.text += '}';
        }
        w.text += '}';
    }
};

// Carries out one script command and returns false to end the run. Members that the op does not
// use are ignored. An unknown op, or a name that is not in the skeleton data, leaves a message
// with the frame number if `error` is given.
bool runCommand(const Command& c, AnimationState& state, AnimationStateData& stateData, Skeleton& skeleton,
                std::string* error) {
    const SkeletonData& data = skeleton.data();
    auto find = [&](const std::string& name) -> const Animation* {
        const Animation* a = data.findAnimation(name);
        if (!a && error) *error = "frame " + std::to_string(c.frame) + ": " + c.op + ": no animation '" + name + "'";
        return a;
    };
    if (c.op == "set") {
        const Animation* a = find(c.animation);
        // The `&&` keeps a missing animation from reaching the state, and also turns a null entry
        // into false.
        return a && state.setAnimation(c.track, a, c.loop);
    }
    if (c.op == "add") {
        const Animation* a = find(c.animation);
        return a && state.addAnimation(c.track, a, c.loop, c.delay);
    }
    // No lookup is needed, since the empty animation is not part of the skeleton data.
    if (c.op == "setEmpty") return state.setEmptyAnimation(c.track, c.mixDuration) != nullptr;
    if (c.op == "addEmpty") return state.addEmptyAnimation(c.track, c.mixDuration, c.delay) != nullptr;
    if (c.op == "mix") {
        const Animation* from = find(c.from);
        // `to` is looked up only if `from` was found; otherwise a second miss would overwrite the
        // message about the first.
        const Animation* to = from ? find(c.to) : nullptr;
        if (!to) return false;
        stateData.setMix(from, to, c.duration);
        return true;
    }
    if (c.op == "defaultMix") {
        stateData.setDefaultMix(c.duration);
        return true;
    }
    if (c.op == "alpha") {
        // A track with nothing on it is no error: the command has no effect and the run goes on.
        if (TrackEntry* entry = state.getCurrent(c.track)) entry->setAlpha(c.alpha);
        return true;
    }
    if (c.op == "setSkin") {
        // Unlike `applySkins`, this does not return to the setup pose, so the replay continues
        // from the current one.
        if (skeleton.setSkin(c.skin)) return true;
        if (error) *error = "frame " + std::to_string(c.frame) + ": setSkin: no skin '" + c.skin + "'";
        return false;
    }
    if (error) *error = "frame " + std::to_string(c.frame) + ": unknown op '" + c.op + "'";
    return false;
}

} // namespace

// Fills the scenario from parsed JSON. The two file names and a positive "frames" are required;
// "scale" falls back to 1 and "dt" to 1/60. The lists are cleared before they are filled, so an
// object can be read into again, but after a failure some members may already hold new values.
bool Scenario::read(const JsonValue& file, std::string* error) {
    if (!file.isObject()) {
        if (error) *error = "not a JSON object";
        return false;
    }
    const std::string* jsonName = file.getStringPtr("json");
    const std::string* atlasName = file.getStringPtr("atlas");
    if (!jsonName || !atlasName) {
        if (error) *error = "the header has no \"json\"/\"atlas\" file names";
        return false;
    }
    json = *jsonName;
    atlas = *atlasName;
    scale = file.getFloat("scale", 1);
    dt = file.getFloat("dt", 1.f / 60);
    frames = file.getInt("frames", 0);
    if (frames <= 0) {
        if (error) *error = "\"frames\" is missing or not positive";
        return false;
    }
    skins.clear();
    // "skin" may be an array or a single name: "a" and ["a"] give the same list. If it is absent
    // or an empty string the list stays empty, and `applySkins` then sets no skin.
    if (const JsonValue* list = file.find("skin"); list && list->isArray()) {
        for (const JsonValue& s : list->items()) skins.push_back(s.asString());
    } else if (list && list->isString() && !list->asString().empty()) {
        skins.push_back(list->asString());
    }
    script.clear();
    if (const JsonValue* list = file.find("script"); list && list->isArray()) {
        // Nothing is checked here. An unknown op or a wrong name only shows when the replay
        // reaches its frame.
        for (const JsonValue& item : list->items()) {
            Command c;
            c.frame = item.getInt("frame");
            c.op = item.getString("op");
            c.track = item.getInt("track");
            c.animation = item.getString("animation");
            c.from = item.getString("from");
            c.to = item.getString("to");
            c.skin = item.getString("skin");
            c.loop = item.getBool("loop");
            c.delay = item.getFloat("delay");
            c.duration = item.getFloat("duration");
            c.mixDuration = item.getFloat("mixDuration");
            // "alpha" wins over "value" when both are given, and 1 applies when neither is.
            c.alpha = item.getFloat("alpha", item.getFloat("value", 1));
            script.push_back(std::move(c));
        }
    }
    recordedFrames.clear();
    vertexFrames.clear();
    if (const JsonValue* list = file.find("recordedFrames"); list && list->isArray())
        for (const JsonValue& f : list->items()) recordedFrames.push_back(f.asInt());
    // The earlier records decide the shape of the new output: frames that had vertices get them
    // again.
    if (const JsonValue* records = file.find("records"); records && records->isArray()) {
        for (const JsonValue& r : records->items()) {
            if (r.has("vertices")) vertexFrames.insert(r.getInt("frame"));
            // Files without a frame list still say which frames they recorded.
            if (!file.has("recordedFrames")) recordedFrames.push_back(r.getInt("frame"));
        }
    }
    return true;
}

// Defaulted here and not in the class, because the headers with the full atlas and skeleton data
// types are included in this file.
LoadedSkeleton::LoadedSkeleton() = default;
LoadedSkeleton::~LoadedSkeleton() = default;
LoadedSkeleton::LoadedSkeleton(LoadedSkeleton&&) noexcept = default;

// Loads the atlas first, since the reader is built on it to resolve the attachments. Atlas and
// data are both kept in this object, while the reader is needed only during the call.
bool LoadedSkeleton::load(const std::string& dir, const std::string& json, const std::string& atlasName, float scale,
                          std::string* error) {
    // An empty `dir` leaves the names as they are; adding "/" to it would turn them into absolute
    // paths.
    const std::string base = dir.empty() ? std::string() : dir + "/";
    atlas = Atlas::loadFile(base + atlasName, nullptr, error);
    if (!atlas) return false;
    SkeletonJson reader(*atlas);
    // Has to come before `readFile`, which applies the scale while it reads.
    reader.setScale(scale);
    data = reader.readFile(base + json);
    if (!data) {
        if (error) *error = reader.error();
        return false;
    }
    return true;
}

// Sets no skin, one skin or a union of several, then resets the pose. The union is handed back
// through `combined` because the skeleton gets only a plain pointer to it; the caller must keep it
// alive while the skeleton is being posed.
bool applySkins(Skeleton& skeleton, const std::vector<std::string>& skins, std::unique_ptr<Skin>& combined,
                std::string* error) {
    if (skins.size() == 1) {
        if (!skeleton.setSkin(skins[0])) {
            if (error) *error = "no skin '" + skins[0] + "'";
            return false;
        }
    } else if (skins.size() > 1) {
        combined = std::make_unique<Skin>("combined");
        for (const std::string& name : skins) {
            const Skin* skin = skeleton.data().findSkin(name);
            if (!skin) {
                if (error) *error = "no skin '" + name + "'";
                return false;
            }
            // Added in list order, so where two skins fill the same slot and name, the later one
            // wins.
            combined->addSkin(*skin);
        }
        skeleton.setSkin(combined.get());
    }
    // Must follow the choice of skin, because a slot finds its setup attachment by name in the
    // current skin.
    skeleton.setSlotsToSetupPose();
    skeleton.setToSetupPose();
    return true;
}

// Returns the members without the enclosing braces, so that `run` can place them in a frame record
// after its own.
std::string poseMembers(const Skeleton& skeleton, bool vertices) {
    Writer w;
    w.key("bones");
    w.text += '[';
    bool first = true;
    // Inactive bones are written as well, which keeps each position equal to the bone's index.
    for (const auto& bone : skeleton.bones()) {
        w.comma(first);
        const Bone& b = *bone;
        // The order is part of the output format: seven local values, then six world values, so
        // `worldX` is at index 7.
        const float values[13] = {b.x,      b.y,      b.rotation, b.scaleX, b.scaleY, b.shearX, b.shearY,
                                  b.worldX, b.worldY, b.a,        b.b,      b.c,      b.d};
        w.text += '[';
        for (int i = 0; i < 13; ++i) {
            if (i) w.text += ',';
            w.num(values[i]);
        }
        w.text += ']';
    }
    w.text += "],";
    w.key("slots");
    w.text += '[';
    first = true;
    for (const auto& slot : skeleton.slots()) {
        w.comma(first);
        w.text += '[';
        // A slot without an attachment writes null, which keeps the colour at indices 1 to 4. A
        // dark colour adds three numbers, so an entry has 5 or 8 values.
        if (const Attachment* attachment = slot->attachment()) w.str(attachment->name());
        else w.text += "null";
        const Color& c = slot->color;
        for (float v : {c.r, c.g, c.b, c.a}) {
            w.text += ',';
            w.num(v);
        }
        if (slot->hasDarkColor()) {
            const Color& d = slot->darkColor;
            for (float v : {d.r, d.g, d.b}) {
                w.text += ',';
                w.num(v);
            }
        }
        w.text += ']';
    }
    w.text += "],";
    w.key("drawOrder");
    w.text += '[';
    first = true;
    // Written as slot indices: [0,2,1] means that slot 2 is drawn before slot 1.
    for (const Slot* slot : skeleton.drawOrder()) {
        w.comma(first);
        w.integer(slot->data().index);
    }
    w.text += "],";
    w.key("inactiveBones");
    w.text += '[';
    first = true;
    for (const auto& bone : skeleton.bones()) {
        if (bone->isActive()) continue;
        w.comma(first);
        w.integer(bone->data().index);
    }
    w.text += ']';
    if (vertices) {
        w.text += ',';
        writeVertices(w, skeleton);
    }
    return w.text;
}

// `out` is assigned only at the very end, so a failed run leaves it as it was.
bool run(const Scenario& scenario, const std::string& examplesDir, std::string& out, std::string* error) {
    // Declared first and so destroyed last, because the skeleton and the animation state are built
    // on its data.
    LoadedSkeleton loaded;
    if (!loaded.load(examplesDir, scenario.json, scenario.atlas, scenario.scale, error)) return false;
    Skeleton skeleton(*loaded.data);
    std::unique_ptr<Skin> combined;
    if (!applySkins(skeleton, scenario.skins, combined, error)) return false;

    AnimationStateData stateData(*loaded.data);
    AnimationState state(stateData);
    Recorder recorder;
    // Installed before the first command, so that events of frame 0 are recorded too.
    state.setListener([&recorder](AnimationState&, EventType type, TrackEntry& entry, const Event* event) {
        recorder.record(type, entry, event);
    });

    // A set makes the test in the loop quick and drops frames listed twice.
    const std::set<int> recorded(scenario.recordedFrames.begin(), scenario.recordedFrames.end());
    Writer records;
    bool firstRecord = true;
    for (int frame = 0; frame < scenario.frames; ++frame) {
        recorder.frame = frame;
        recorder.phase = "cmd";
        // The whole script is scanned in each frame, so commands need not be sorted by frame;
        // those of the same frame run in script order. A command for a frame outside the run is
        // never carried out.
        for (const Command& command : scenario.script)
            if (command.frame == frame && !runCommand(command, state, stateData, skeleton, error)) return false;
        // No time passes in frame 0, so frame n stands at n times `dt`: at 1/60 s, frame 60 is at
        // 1 s.
        const float dt = frame == 0 ? 0 : scenario.dt;
        recorder.phase = "update";
        // The order matters: the state moves its tracks on, applying them sets the local pose, and
        // the world transforms are computed from that pose. The record below reads the results of
        // all three.
        state.update(dt);
        recorder.phase = "apply";
        state.apply(skeleton);
        skeleton.update(dt);
        skeleton.updateWorldTransform(Physics::Update);
        // Frames that are not recorded are still simulated in full, since later ones build on
        // them; only their output is skipped.
        if (!recorded.count(frame)) continue;
        records.comma(firstRecord);
        records.text += '{';
        records.key("frame");
        records.integer(frame);
        records.text += ',';
        writeTracks(records, state);
        records.text += ',';
        records.text += poseMembers(skeleton, scenario.vertexFrames.count(frame) > 0);
        records.text += '}';
    }
    // The writers hold bare lists of elements, so the enclosing brackets are added here; with
    // nothing recorded, both arrays are simply empty.
    out = "{\"records\":[" + records.text + "],\"events\":[" + recorder.events.text + "]}\n";
    return true;
}

} // namespace replay
