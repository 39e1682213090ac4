#pragma once

#include <string>
#include <vector>

namespace spine {

struct AtlasPage;

/// One packed image. Sizes in pixels; width/height are the packed size in the image's own orientation
/// (not the page footprint when rotated). UVs have v growing downward.
struct AtlasRegion {
    std::string name;
    AtlasPage* page = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    /// Where the packed part sits inside the original image: from its left and from its BOTTOM.
    float offsetX = 0, offsetY = 0;
    int originalWidth = 0, originalHeight = 0;
    int degrees = 0; ///< 0, 90, 180 or 270 (counter-clockwise on the page).
    int index = -1;  ///< Frame index of a sequence; -1 = none.
    float u = 0, v = 0, u2 = 0, v2 = 0;
    std::vector<int> splits, pads;
    /// Any other "key: ints" lines, in file order.
    std::vector<std::pair<std::string, std::vector<int>>> values;

    bool rotated() const { return degrees == 90; }
};

} // namespace spine
