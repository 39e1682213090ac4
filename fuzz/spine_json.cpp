// Skeleton JSON reader, then everything a loaded skeleton goes through: skins, setup pose, every animation
// applied at a few times, world transforms and draw batches.
#include "spine/Animation.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonData.h"
#include "spine/SkeletonJson.h"
#include "spine/SkeletonRenderer.h"
#include "spine/UntexturedAttachmentLoader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    spine::UntexturedAttachmentLoader loader;
    spine::SkeletonJson json(loader);
    auto data = json.readData(std::string_view(reinterpret_cast<const char*>(bytes), size), "fuzz.json");
    if (!data) return 0;
    // Declared after the data it is built from, so it is destroyed first.
    spine::Skeleton skeleton(*data);
    spine::SkeletonRenderer renderer;
    std::vector<const spine::Event*> events;
    // Runs one step past the last skin: with two skins, s = 2 passes null, so the skeleton is also
    // exercised without a skin, and a file with no skins still gets one pass.
    for (size_t s = 0; s <= data->skins.size(); ++s) {
        skeleton.setSkin(s < data->skins.size() ? data->skins[s].get() : nullptr);
        skeleton.setToSetupPose();
        skeleton.updateWorldTransform(spine::Physics::Update);
        renderer.render(skeleton);
        for (const auto& animation : data->animations) {
            float d = animation->duration();
            // Start, middle, exact end and past the end: a duration of 2 gives 0, 0.74, 2 and 3.1.
            // With a duration of 0 the last time is still 0.1.
            for (float t : {0.f, d * 0.37f, d, d * 1.5f + 0.1f}) {
                events.clear();
                // The time window reaches back 0.1 s, so the first one begins before zero, at
                // -0.1.
                animation->apply(skeleton, t - 0.1f, t, true, &events, 0.7f, spine::MixBlend::First,
                                 spine::MixDirection::In);
                skeleton.update(1.f / 60);
                skeleton.updateWorldTransform(spine::Physics::Update);
                renderer.render(skeleton);
            }
        }
        float x, y, w, h;
        skeleton.getBounds(x, y, w, h);
    }
    return 0;
}
