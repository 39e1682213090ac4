/*
 * Compares replayed animation output with reference output, both as JSON, and describes the first
 * difference as text; an empty string means they match. A scenario is walked record by record,
 * each record passing through the pose comparison, which hands bones, slots and vertices to their
 * own helpers, and the event log follows once all records agree. Helpers return at the first
 * mismatch and callers pass it straight up, so the order of checks decides which problem gets
 * reported. The reference side generally steers the loops and selects the optional parts. Bones
 * moved by constraints get wider tolerances through a set of indices computed beforehand.
 */
#include "ConformanceCompare.h"

#include "spine/JsonValue.h"
#include "spine/SkeletonData.h"

#include <cmath>
#include <cstdio>

namespace conformance {

using spine::JsonValue;

namespace {

// The order is that of the values in a bone record, and compareBones picks tolerances by these
// positions: 0 to 6 local pose, 7 and 8 world position, 9 to 12 matrix.
const char* const BoneFields[13] = {"x",      "y",      "rotation", "scaleX", "scaleY", "shearX", "shearY",
                                    "worldX", "worldY", "a",        "b",      "c",      "d"};

// Nine significant digits are enough to tell any two different floats apart, and the longest such
// text fits the buffer easily.
std::string fmt(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

// Arrays show only their size and objects only a word, so equal text proves equal values just for
// null, bool and string. Quotes keep the string "null" distinct from a real null.
std::string show(const JsonValue& v) {
    switch (v.type()) {
    case JsonValue::Type::Null:
        return "null";
    case JsonValue::Type::Bool:
        return v.asBool() ? "true" : "false";
    case JsonValue::Type::Number:
        return fmt(v.asDouble());
    case JsonValue::Type::String:
        return "\"" + v.asString() + "\"";
    case JsonValue::Type::Array:
        return "array[" + std::to_string(v.size()) + "]";
    case JsonValue::Type::Object:
        return "object";
    }
    // Gives the function a return value should type() yield something outside the listed cases.
    return "?";
}

std::string differs(const std::string& where, const std::string& field, const std::string& ours,
                    const std::string& theirs) {
    return where + ": " + field + ": ours " + ours + ", theirs " + theirs;
}

// The slack is absolute plus a millionth of the reference value: at b = 5000 and tol = 0.001 it is
// 0.006. A NaN on either side makes the comparison false and so counts as a mismatch.
bool close(double a, double b, double tol) { return std::fabs(a - b) <= tol + 1e-6 * std::fabs(b); }

// Angles may differ by whole turns.
bool closeAngle(double a, double b, double tol) {
    // For 179.9 against -179.9 the difference is 359.8, which the next line folds to 0.2; 359
    // against -1 gives 360, which the remainder already makes 0.
    double d = std::fmod(std::fabs(a - b), 360.0);
    if (d > 180) d = 360 - d;
    return d <= tol + 1e-6 * std::fabs(b);
}

// Falls back to the bare index when the name list is absent or too short, so a message can still
// be built.
std::string nameOf(const JsonValue& names, std::size_t i, const char* kind) {
    if (names.isArray() && i < names.size()) return std::string(kind) + " '" + names[i].asString() + "'";
    return std::string(kind) + " " + std::to_string(i);
}

// Same JSON value, numbers within `tol`.
std::string compareValue(const std::string& where, const std::string& field, const JsonValue& ours,
                         const JsonValue& theirs, double tol) {
    // A member present on one side only arrives here as null from member() and fails on type;
    // absent on both sides, it matches.
    if (ours.type() != theirs.type()) return differs(where, field, show(ours), show(theirs));
    switch (theirs.type()) {
    case JsonValue::Type::Number:
        if (!close(ours.asDouble(), theirs.asDouble(), tol)) return differs(where, field, show(ours), show(theirs));
        return {};
    case JsonValue::Type::Array:
        if (ours.size() != theirs.size()) return differs(where, field + " length", show(ours), show(theirs));
        for (std::size_t i = 0; i < theirs.size(); ++i)
            if (auto m = compareValue(where, field + "[" + std::to_string(i) + "]", ours[i], theirs[i], tol);
                !m.empty())
                return m;
        return {};
    case JsonValue::Type::Object:
        // The reference decides which keys are checked; additional members on our side do not
        // count as a mismatch. Position i gives a key and its value together, while ours is looked
        // up by name, so key order is free.
        for (std::size_t i = 0; i < theirs.size(); ++i) {
            const std::string& key = theirs.keys()[i];
            const JsonValue* mine = ours.find(key);
            if (!mine) return differs(where, field + "." + key, "missing", show(theirs[i]));
            // Events are compared with an empty field name, and this keeps their messages from
            // starting with a dot.
            if (auto m = compareValue(where, field.empty() ? key : field + "." + key, *mine, theirs[i], tol);
                !m.empty())
                return m;
        }
        return {};
    default:
        // Types are already equal here, leaving null, bool and string, for which the shown text is
        // an exact comparison.
        if (show(ours) != show(theirs)) return differs(where, field, show(ours), show(theirs));
        return {};
    }
}

const JsonValue& member(const JsonValue& v, const char* key) {
    static const JsonValue null;
    const JsonValue* m = v.find(key);
    return m ? *m : null;
}

std::string compareBones(const std::string& where, const JsonValue& ours, const JsonValue& theirs,
                         const JsonValue& inactive, const JsonValue& names, const std::set<int>& driven,
                         const Tolerance& tol) {
    // The array test also catches a missing member, which comes in as null.
    if (!ours.isArray() || ours.size() != theirs.size()) return differs(where, "bone count", show(ours), show(theirs));
    std::set<int> skip;
    // The list is taken from the reference, but comparePose has already required ours to be the
    // same.
    for (const JsonValue& i : inactive.items()) skip.insert(i.asInt());
    for (std::size_t b = 0; b < theirs.size(); ++b) {
        if (skip.count(static_cast<int>(b))) continue; // stale records of inactive bones
        const JsonValue& o = ours[b];
        const JsonValue& t = theirs[b];
        const std::string at = where + ": " + nameOf(names, b, "bone");
        // Has to come before the loop, which reads 13 values from both records.
        if (o.size() != 13 || t.size() != 13) return differs(at, "record length", show(o), show(t));
        // Being driven widens the tolerance of the world fields only; the local pose is held to
        // tol.local either way.
        const bool loose = driven.count(static_cast<int>(b)) > 0;
        for (std::size_t f = 0; f < 13; ++f) {
            const double a = o[f].asDouble(), e = t[f].asDouble();
            bool ok;
            // Rotation and both shears are angles, so whole turns are ignored.
            if (f == 2 || f == 5 || f == 6) ok = closeAngle(a, e, tol.local);
            else if (f < 7) ok = close(a, e, tol.local);
            else if (f < 9) ok = close(a, e, loose ? tol.driven : tol.world);
            else ok = close(a, e, loose ? tol.drivenMatrix : tol.matrix);
            if (!ok) return differs(at, BoneFields[f], fmt(a), fmt(e));
        }
    }
    return {};
}

std::string compareSlots(const std::string& where, const JsonValue& ours, const JsonValue& theirs,
                         const JsonValue& names, const Tolerance& tol) {
    if (!ours.isArray() || ours.size() != theirs.size()) return differs(where, "slot count", show(ours), show(theirs));
    static const char* const Fields[8] = {"attachment", "r", "g", "b", "a", "dr", "dg", "db"};
    for (std::size_t s = 0; s < theirs.size(); ++s) {
        const JsonValue& o = ours[s];
        const JsonValue& t = theirs[s];
        const std::string at = where + ": " + nameOf(names, s, "slot");
        // Records may have any length as long as both sides agree, so shorter ones without the
        // last three colour values are accepted.
        if (o.size() != t.size()) return differs(at, "record length", show(o), show(t));
        // The attachment can be a name or null, and show() tells the two apart.
        if (show(o[0]) != show(t[0])) return differs(at, Fields[0], show(o[0]), show(t[0]));
        // Starts after the attachment and stops at 8, the number of labels in Fields.
        for (std::size_t f = 1; f < t.size() && f < 8; ++f)
            if (!close(o[f].asDouble(), t[f].asDouble(), tol.color))
                return differs(at, Fields[f], show(o[f]), show(t[f]));
    }
    return {};
}

std::string compareVertices(const std::string& where, const JsonValue& ours, const JsonValue& theirs,
                            const Tolerance& tol, double vertexTol) {
    if (!ours.isArray() || ours.size() != theirs.size())
        return differs(where, "vertices entries", show(ours), show(theirs));
    // Entries are paired by position, so the order of the slots counts as well.
    for (std::size_t i = 0; i < theirs.size(); ++i) {
        const JsonValue& o = ours[i];
        const JsonValue& t = theirs[i];
        const std::string at = where + ": vertices of slot '" + member(t, "slot").asString() + "'";
        // Checked before the numbers, so a swapped attachment is reported as such rather than as a
        // coordinate that is off.
        for (const char* key : {"slot", "attachment", "type"})
            if (member(o, key).asString() != member(t, key).asString())
                return differs(at, key, show(member(o, key)), show(member(t, key)));
        const JsonValue& oxy = member(o, "xy");
        const JsonValue& txy = member(t, "xy");
        if (oxy.size() != txy.size()) return differs(at, "xy length", show(oxy), show(txy));
        // For a point the third value is an angle, so it is compared modulo whole turns and with
        // ten times the local tolerance, 0.001 by default.
        const bool point = member(t, "type").asString() == "point";
        for (std::size_t k = 0; k < txy.size(); ++k) {
            const double a = oxy[k].asDouble(), e = txy[k].asDouble();
            const bool ok = point && k == 2 ? closeAngle(a, e, tol.local * 10) : close(a, e, vertexTol);
            if (!ok) return differs(at, "xy[" + std::to_string(k) + "]", fmt(a), fmt(e));
        }
    }
    return {};
}

} // namespace

// GoogleTest parameter names may hold only letters, digits and underscores and must be unique, so
// stems that differ just in '-' and '_' would clash.
std::string testName(std::string stem) {
    for (char& c : stem)
        if (c == '-') c = '_';
    return stem;
}

// Collects the directly constrained bones first and then spreads to their descendants. The indices
// are the positions compareBones uses in the bone records.
std::set<int> drivenBones(const spine::SkeletonData& data) {
    std::set<int> driven;
    for (const auto& c : data.ikConstraints)
        for (const auto* b : c->bones) driven.insert(b->index);
    for (const auto& c : data.pathConstraints)
        for (const auto* b : c->bones) driven.insert(b->index);
    for (const auto& c : data.physicsConstraints)
        if (c->bone) driven.insert(c->bone->index);
    // Parents precede children, so one pass picks up every descendant.
    for (const auto& b : data.bones)
        if (b->parent && driven.count(b->parent->index)) driven.insert(b->index);
    return driven;
}

std::string comparePose(const JsonValue& ours, const JsonValue& theirs, const JsonValue& boneNames,
                        const JsonValue& slotNames, const std::set<int>& driven, const Tolerance& tol) {
    const std::string where = theirs.has("frame") ? "frame " + std::to_string(theirs.getInt("frame")) : "setup";
    const JsonValue& inactive = member(theirs, "inactiveBones");
    // Goes first because the bone check skips what this list names. A tolerance of 0 still leaves
    // close() its relative part, about 0.0001 at index 100, far too little to confuse two indices.
    if (auto m = compareValue(where, "inactiveBones", member(ours, "inactiveBones"), inactive, 0); !m.empty()) return m;
    if (auto m = compareBones(where, member(ours, "bones"), member(theirs, "bones"), inactive, boneNames, driven, tol);
        !m.empty())
        return m;
    if (auto m = compareSlots(where, member(ours, "slots"), member(theirs, "slots"), slotNames, tol); !m.empty())
        return m;
    if (auto m = compareValue(where, "drawOrder", member(ours, "drawOrder"), member(theirs, "drawOrder"), 0);
        !m.empty())
        return m;
    // Vertex entries name slots, not bones, so a single driven bone moves all of them to the wider
    // tolerance, by default 0.01 instead of 0.001.
    if (theirs.has("vertices"))
        return compareVertices(where, member(ours, "vertices"), member(theirs, "vertices"), tol,
                               driven.empty() ? tol.world : tol.driven);
    return {};
}

std::string compareScenario(const JsonValue& ours, const JsonValue& reference, const std::set<int>& driven,
                            const Tolerance& tol) {
    const JsonValue& records = member(reference, "records");
    const JsonValue& mine = member(ours, "records");
    // Records are paired by index below, so the counts have to agree first.
    if (mine.size() != records.size()) return differs("records", "count", show(mine), show(records));
    for (std::size_t r = 0; r < records.size(); ++r) {
        const JsonValue& t = records[r];
        const JsonValue& o = mine[r];
        const std::string where = "frame " + std::to_string(t.getInt("frame"));
        // The default of -1 keeps a record without a frame number from passing as frame 0.
        if (o.getInt("frame", -1) != t.getInt("frame"))
            return differs(where, "frame", show(member(o, "frame")), show(member(t, "frame")));
        // Tracks come before the pose, so a wrong animation time is reported instead of the bone
        // differences it causes.
        if (auto m = compareValue(where, "tracks", member(o, "tracks"), member(t, "tracks"), tol.time); !m.empty())
            return m;
        if (auto m = comparePose(o, t, member(reference, "boneNames"), member(reference, "slotNames"), driven, tol);
            !m.empty())
            return m;
    }
    const JsonValue& events = member(reference, "events");
    const JsonValue& ourEvents = member(ours, "events");
    for (std::size_t i = 0; i < events.size(); ++i) {
        const JsonValue& t = events[i];
        const std::string where = "event " + std::to_string(i) + " (frame " + std::to_string(t.getInt("frame")) + " " +
                                  t.getString("phase") + " " + t.getString("type") + " " + t.getString("animation") +
                                  ")";
        // Our log ended early; naming the first absent event says more than two counts.
        if (i >= ourEvents.size()) return differs(where, "event", "none", "present");
        if (auto m = compareValue(where, "", ourEvents[i], t, tol.time); !m.empty()) return m;
    }
    // Surplus events are looked for last, so an extra one in the middle normally shows up as the
    // first entry that differs.
    if (ourEvents.size() > events.size())
        return differs("events", "count", std::to_string(ourEvents.size()), std::to_string(events.size()));
    return {};
}

} // namespace conformance
