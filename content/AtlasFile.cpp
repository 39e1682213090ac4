/*
 * Turns atlas text into pages and regions in one pass over its lines, then checks the regions
 * against their pages. A blank line ends a page and the next line names a new one; inside a page,
 * a line without a colon starts a region, and a line with one describes the page until its first
 * region, then the latest region. The first error is kept and stops the reading.
 */
#include "content/AtlasFile.h"

#include <cstdlib>
#include <sstream>

namespace content {
namespace {

// Also strips the carriage return that getline leaves on files with CRLF line ends. A blank string
// gives an empty one.
std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// "a, b, c" -> up to four integers; false when a value is not a number.
bool ints(const std::string& v, std::vector<int>& out) {
    // Callers reuse one vector, so old values go first. After a failure it may hold the numbers
    // before the bad one, so test the result before reading it.
    out.clear();
    std::stringstream ss(v);
    std::string item;
    while (std::getline(ss, item, ',')) {
        item = trim(item);
        if (item.empty()) return false;
        char* end = nullptr;
        const long n = std::strtol(item.c_str(), &end, 10);
        // The whole item has to be used up: "12px" stops at the p and is refused.
        if (*end != '\0') return false;
        out.push_back(static_cast<int>(n));
    }
    return !out.empty();
}

}  // namespace

const AtlasRegion* AtlasFile::find(const std::string& region, const AtlasPage** page) const {
    for (const AtlasPage& p : pages)
        for (const AtlasRegion& r : p.regions)
            if (r.name == region) {
                // The first match in file order wins. Both pointers lead into this object's
                // vectors, so they hold only while those stay unchanged; on a miss, page is left
                // as it was.
                if (page) *page = &p;
                return &r;
            }
    return nullptr;
}

AtlasFile parseAtlas(const std::string& text) {
    AtlasFile atlas;
    std::stringstream in(text);
    std::string raw;
    int lineNo = 0;
    bool inPage = false;
    bool regionHasBounds = true;
    auto fail = [&](const std::string& why) {
        if (atlas.error.empty()) atlas.error = "line " + std::to_string(lineNo) + ": " + why;
    };
    // Runs wherever a region can end: at a blank line, at the next region and after the last line.
    // It moves lineNo back so that the message names the line where the region starts.
    auto closeRegion = [&] {
        if (!regionHasBounds && !atlas.pages.empty() && !atlas.pages.back().regions.empty()) {
            const AtlasRegion& r = atlas.pages.back().regions.back();
            lineNo = r.line;
            fail("region \"" + r.name + "\" has no bounds");
        }
        regionHasBounds = true;
    };
    std::vector<int> v;
    while (std::getline(in, raw) && atlas.error.empty()) {
        ++lineNo;
        const std::string line = trim(raw);
        if (line.empty()) {
            closeRegion();
            inPage = false;
            continue;
        }
        const size_t colon = line.find(':');
        if (!inPage) {
            // Only before the first page. Later, the line after a blank one is a page name even if
            // it contains a colon.
            if (colon != std::string::npos && atlas.pages.empty()) continue;  // header lines before the first page
            atlas.pages.push_back({line, 0, 0, {}});
            inPage = true;
            continue;
        }
        AtlasPage& page = atlas.pages.back();
        if (colon == std::string::npos) {
            closeRegion();
            page.regions.push_back({line, 0, 0, 0, 0, 0, lineNo});
            regionHasBounds = false;
            continue;
        }
        const std::string key = trim(line.substr(0, colon)), value = trim(line.substr(colon + 1));
        if (page.regions.empty()) {
            if (key == "size") {
                if (!ints(value, v) || v.size() != 2 || v[0] <= 0 || v[1] <= 0) fail("page size \"" + value + "\" is not two positive numbers");
                else page.width = v[0], page.height = v[1];
            }
            continue;  // format, filter, repeat, pma, scale
        }
        AtlasRegion& r = page.regions.back();
        if (key == "bounds" || key == "xy" || key == "size") {
            const size_t want = key == "bounds" ? 4 : 2;
            if (!ints(value, v) || v.size() != want) {
                fail("region \"" + r.name + "\": " + key + " \"" + value + "\" is malformed");
                continue;
            }
            if (key == "size") {
                r.width = v[0], r.height = v[1];
            } else {
                r.x = v[0], r.y = v[1];
                if (key == "bounds") r.width = v[2], r.height = v[3];
            }
            // An xy line gives a position but no size, so a region with xy alone is still reported
            // as having no bounds.
            if (key != "xy") regionHasBounds = true;
        } else if (key == "rotate") {
            r.rotate = value == "true" ? 90 : value == "false" ? 0 : std::atoi(value.c_str());
        }
    }
    closeRegion();
    if (atlas.error.empty()) {
        for (const AtlasPage& p : atlas.pages) {
            for (const AtlasRegion& r : p.regions) {
                // Width and height are kept unturned, so a quarter turn swaps them on the page: a
                // 30 x 50 region at x = 100 with rotate 90 reaches x = 150, not 130.
                const bool turned = r.rotate == 90 || r.rotate == 270;
                const int w = turned ? r.height : r.width, h = turned ? r.width : r.height;
                // A page that gave no size has width 0, and its regions are not checked.
                if (p.width > 0 && (r.width <= 0 || r.height <= 0 || r.x < 0 || r.y < 0 || r.x + w > p.width ||
                                    r.y + h > p.height)) {
                    lineNo = r.line;
                    fail("region \"" + r.name + "\" lies outside its " + std::to_string(p.width) + "x" +
                         std::to_string(p.height) + " page " + p.file);
                }
            }
        }
    }
    if (atlas.error.empty() && atlas.pages.empty()) atlas.error = "no page";
    return atlas;
}

}  // namespace content
