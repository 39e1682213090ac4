#pragma once

#include <set>
#include <string>

namespace spine {
class JsonValue;
class SkeletonData;
} // namespace spine

namespace conformance {

/// How close our numbers must be to the reference runtime's (absolute, in skeleton units, degrees or 0..1).
struct Tolerance {
    float local = 1e-4f;        ///< Local pose fields written by animations.
    float world = 1e-3f;        ///< World positions and vertices.
    float matrix = 1e-5f;       ///< World matrix entries.
    float driven = 1e-2f;       ///< World positions of bones moved by IK, path or physics (and their children).
    float drivenMatrix = 1e-4f; ///< Matrix entries of those bones.
    float color = 1e-6f;
    float time = 1e-5f; ///< Track and event times.
};

/// Indices of bones whose world transform an IK, path or physics constraint decides, with their descendants.
std::set<int> drivenBones(const spine::SkeletonData& data);

/// Compares the pose members of one record ("bones", "slots", "drawOrder", "inactiveBones", "vertices" when
/// the reference has them). Returns the first mismatch as "<where>: <field>: ours X, theirs Y", or "".
/// `boneNames`/`slotNames` (arrays of strings) name indices in messages.
std::string comparePose(const spine::JsonValue& ours, const spine::JsonValue& theirs, const spine::JsonValue& boneNames,
                        const spine::JsonValue& slotNames, const std::set<int>& driven, const Tolerance& tol);

/// Compares a whole replay output ({"records", "events"}) with a reference scenario file: records index by
/// index (tracks exactly by structure, times within tolerance, then the pose), then the event log entry by
/// entry. Returns the first mismatch with its frame, or "".
std::string compareScenario(const spine::JsonValue& ours, const spine::JsonValue& reference,
                            const std::set<int>& driven, const Tolerance& tol = {});

/// A gtest parameter name from a file stem ("spineboy-ess" -> "spineboy_ess").
std::string testName(std::string stem);

} // namespace conformance
