// Atlas reader, then the region and mesh UV math on every parsed region.
#include "spine/Atlas.h"
#include "spine/MeshAttachment.h"
#include "spine/RegionAttachment.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    std::string error;
    auto atlas = spine::Atlas::parse(std::string_view(reinterpret_cast<const char*>(bytes), size), "dir", nullptr,
                                     &error, "fuzz.atlas");
    // Input the reader refuses, whatever the reason, ends the run here as a normal result.
    if (!atlas) return 0;
    for (const auto& region : atlas->regions()) {
        spine::RegionAttachment quad(region->name);
        // The quad and the mesh borrow the region through a raw pointer; both die at the end of
        // each pass, before the atlas does.
        quad.region = region.get();
        quad.width = static_cast<float>(region->originalWidth);
        quad.height = static_cast<float>(region->originalHeight);
        quad.updateRegion();
        spine::MeshAttachment mesh(region->name);
        // Four u,v pairs: three corners of the region and one point inside it, (0.25, 0.75).
        mesh.regionUVs = {0, 0, 1, 0, 1, 1, 0.25f, 0.75f};
        mesh.region = region.get();
        mesh.updateRegion();
        atlas->findRegion(region->name, region->index);
    }
    return 0;
}
