#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace spine {
class Atlas;
class JsonValue;
class Skeleton;
class SkeletonData;
class Skin;
} // namespace spine

namespace replay {

/// One scripted call, run at the start of `frame` (before that frame's update).
struct Command {
    int frame = 0;
    std::string op; ///< set, add, setEmpty, addEmpty, mix, defaultMix, alpha, setSkin
    int track = 0;
    std::string animation, from, to, skin;
    bool loop = false;
    float delay = 0, duration = 0, mixDuration = 0, alpha = 1;
};

/// The header of a reference scenario file: which skeleton, which skins, the script and what to record.
struct Scenario {
    std::string json, atlas; ///< File names inside the examples folder.
    float scale = 1;
    float dt = 1.f / 60;
    int frames = 0;
    std::vector<std::string> skins; ///< Empty = default skin only; several = combined in this order.
    std::vector<Command> script;
    std::vector<int> recordedFrames;
    std::set<int> vertexFrames; ///< Recorded frames that also dump world vertices.

    /// Reads the header fields of a parsed scenario file. False with `error` naming the field.
    bool read(const spine::JsonValue& file, std::string* error);
};

/// A loaded skeleton file with its atlas.
struct LoadedSkeleton {
    std::unique_ptr<spine::Atlas> atlas;
    std::unique_ptr<spine::SkeletonData> data;

    LoadedSkeleton();
    ~LoadedSkeleton();
    LoadedSkeleton(LoadedSkeleton&&) noexcept;

    /// Loads `dir`/`json` with `dir`/`atlas` at `scale`. False with the loader's error.
    bool load(const std::string& dir, const std::string& json, const std::string& atlas, float scale,
              std::string* error);
};

/// Applies `skins` to a fresh skeleton as the reference does: one skin by name, several combined in
/// order into `combined` (which must outlive the skeleton), then slots and bones to setup. False when a
/// skin is unknown.
bool applySkins(spine::Skeleton& skeleton, const std::vector<std::string>& skins,
                std::unique_ptr<spine::Skin>& combined, std::string* error);

/// JSON text of the pose fields of a record: "bones", "slots", "drawOrder", "inactiveBones" and, with
/// `vertices`, "vertices" — as members without the enclosing braces.
std::string poseMembers(const spine::Skeleton& skeleton, bool vertices);

/// Runs the scenario with the reference frame loop and returns `{"records":[...],"events":[...]}`.
/// Numbers are printed with 9 significant digits. False with `error` when loading fails or a command
/// names an unknown animation or skin.
bool run(const Scenario& scenario, const std::string& examplesDir, std::string& out, std::string* error);

} // namespace replay
