#pragma once
// Reader of the text atlas that sits beside a skeleton: pages and their regions (4.x layout, and the 3.x
// region lines).
#include <string>
#include <vector>

namespace content {

struct AtlasRegion {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;  ///< packed rectangle, original orientation
    int rotate = 0;                          ///< degrees counter-clockwise on the page
    int line = 0;                            ///< where the region starts in the file, from 1
};

struct AtlasPage {
    std::string file;  ///< image file, relative to the atlas's folder
    int width = 0, height = 0;
    std::vector<AtlasRegion> regions;
};

struct AtlasFile {
    std::vector<AtlasPage> pages;
    /// Empty when the file was read completely; otherwise "line N: what is wrong".
    std::string error;

    /// Null when no page has a region of that name.
    const AtlasRegion* find(const std::string& region, const AtlasPage** page = nullptr) const;
};

/// Parses atlas text. Never throws; a malformed file gives the pages read so far and an `error`.
AtlasFile parseAtlas(const std::string& text);

}  // namespace content
