// Every tool, food and toy skeleton under res/Props/. Bones: "root" (moved over the pet by tap-only props),
// "mainBone" (follows the finger), "art" (carries the picture; the only bone the animations move, so they
// never fight the drag) and, for props with a working tip, "targetBone".
#include "content/PropSkeletons.h"

#include "content/PackWriter.h"
#include "content/PropArt.h"

#include <algorithm>

namespace content {
namespace {

bool has(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Toys that fly across the pet when played; the others bounce and spin on the spot.
bool flies(const std::string& name) {
    for (const char* n : {"Helicopter", "Baloon", "Frisbe", "FootBall", "EggWithSurprise"})
        if (name == n) return true;
    return false;
}

void addPropAnimations(SkeletonBuilder& b, const std::string& name, bool tapOnly) {
    SkeletonAnimation& active = b.animation("IdleActive");
    active.scale("art", {{0, 1, 1}, {0.2, 1.12, 1.12}, {0.45, 1, 1}});
    active.rgba("picture", {{0, "ffffffff"}});
    SkeletonAnimation& disabled = b.animation("IdleDisable");
    disabled.scale("art", {{0, 1, 1}, {0.3, 0.92, 0.92}});
    disabled.rgba("picture", {{0, "ffffffff"}, {0.3, "8c8c8cd0"}});
    SkeletonAnimation& use = b.animation("Action1");
    if (!tapOnly) {
        use.rotate("art", {{0, 0}, {0.125, 6}, {0.25, 0}, {0.375, -6}, {0.5, 0}});
    } else if (flies(name)) {
        use.translate("art", {{0, 0, 0}, {0.5, -160, 180}, {1.0, 160, 260}, {1.5, 0, 0}});
        use.rotate("art", {{0, 0}, {0.75, 180}, {1.5, 360}});
    } else {
        use.translate("art", {{0, 0, 0}, {0.3, 0, 90}, {0.6, 0, 0}, {0.9, 0, 60}, {1.2, 0, 0}});
        use.scale("art", {{0, 1, 1}, {0.3, 1.2, 1.2}, {0.6, 1.1, 0.9}, {0.9, 1.2, 1.2}, {1.2, 1, 1}});
        use.rotate("art", {{0, 0}, {0.3, -12}, {0.6, 12}, {0.9, -12}, {1.2, 0}});
    }
    SkeletonAnimation& act = b.animation("Action2");
    act.scale("art", {{0, 1, 1}, {0.25, 1.25, 1.25}, {0.6, 1, 1}});
    act.rotate("art", {{0, 0}, {0.15, -10}, {0.3, 10}, {0.45, -5}, {0.6, 0}});
    SkeletonAnimation& pinch = b.animation("Action3");
    pinch.scale("art", {{0, 1, 1}, {0.2, 1, 0.82}, {0.4, 1, 1}});
}

} // namespace

SkeletonBuilder buildPropSkeleton(const SkeletonRequirement& req) {
    const std::string name = req.path.substr(req.path.find_last_of('/') + 1);
    const bool tip = has(req.bones, "targetBone");
    const PropArt art = propArt(name);
    SkeletonBuilder b;
    b.bone("root", "", 0, 0);
    b.bone("mainBone", "root", 0, 0);
    b.bone("art", "mainBone", 0, 0);
    if (tip) b.bone("targetBone", "mainBone", art.tipX - art.width / 2.0, art.height / 2.0 - art.tipY);
    b.slot("picture", "art", "picture");
    b.region("default", "picture", "picture", name, drawPicture(art.width, art.height, art.paint));
    addPropAnimations(b, name, !tip);
    return b;
}

void addPropJobs(PackWriter& pack) {
    const std::string prefix = "res/Props/";
    for (const SkeletonRequirement& req : contentRequirements().skeletons) {
        if (req.path.rfind(prefix, 0) != 0) continue;
        pack.add(req.path, [&pack, &req, prefix] {
            return buildPropSkeleton(req).write(pack.path("res/Props"), req.path.substr(prefix.size()));
        });
    }
}

} // namespace content
