/*
 * Turns atlas text into pages and regions in one pass over the lines, then loads textures and
 * computes UVs in a second step. While parsing, the open page and the open region decide what a
 * line means: a blank line closes both, a line without a colon names a page or a region, and a
 * "key: value" line applies to whichever was opened last. Any malformed line abandons the whole
 * atlas. Textures are requested only once the text has parsed completely, so a failed parse has
 * nothing to unload.
 */
#include "spine/Atlas.h"

#include "spine/TextFile.h"
#include "spine/TextureLoader.h"

#include <charconv>

namespace spine {

namespace {

// Returns a view into the same characters, so it stays valid only while the source text does;
// names are copied into strings before they are stored.
std::string_view trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
    return s.substr(b, e - b);
}

// Splits "a, b, c" after the colon into at most 4 trimmed values.
std::vector<std::string_view> splitValues(std::string_view s) {
    std::vector<std::string_view> out;
    while (out.size() < 4) {
        size_t comma = s.find(',');
        // The fourth value takes the rest of the line, commas included: "1,2,3,4,5" gives "4,5"
        // last, which toInt then rejects. Empty input still yields one empty value, which is why
        // callers may read values[0] unchecked.
        if (comma == std::string_view::npos || out.size() == 3) {
            out.push_back(trim(s));
            break;
        }
        out.push_back(trim(s.substr(0, comma)));
        s = s.substr(comma + 1);
    }
    return out;
}

// The whole string must be consumed, so "12px" fails. On failure `out` may already have been
// written.
bool toInt(std::string_view s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec == std::errc() && p == s.data() + s.size()) return true;
    // Some packers write "12.0"; accept integral floats.
    float f = 0;
    auto [p2, ec2] = std::from_chars(s.data(), s.data() + s.size(), f);
    // The range check keeps the cast to int defined: "3000000000" overflows the integer parse,
    // reads as a float, and is refused here.
    if (ec2 != std::errc() || p2 != s.data() + s.size() || f < -1e9f || f > 1e9f) return false;
    out = static_cast<int>(f);
    return true;
}

bool toInts(const std::vector<std::string_view>& values, size_t count, int* out) {
    // Too few values fail; surplus ones are ignored.
    if (values.size() < count) return false;
    for (size_t i = 0; i < count; ++i)
        if (!toInt(values[i], out[i])) return false;
    return true;
}

// Matches exact, case-sensitive names and leaves `out` untouched when none fits.
bool parseFilter(std::string_view s, AtlasPage::Filter& out) {
    using F = AtlasPage::Filter;
    static const std::pair<std::string_view, F> names[] = {
        {"Nearest", F::Nearest},
        {"Linear", F::Linear},
        {"MipMap", F::MipMap},
        {"MipMapNearestNearest", F::MipMapNearestNearest},
        {"MipMapLinearNearest", F::MipMapLinearNearest},
        {"MipMapNearestLinear", F::MipMapNearestLinear},
        {"MipMapLinearLinear", F::MipMapLinearLinear},
    };
    for (auto& [name, f] : names)
        if (s == name) {
            out = f;
            return true;
        }
    return false;
}

} // namespace

Atlas::~Atlas() {
    // The loader is kept as a raw pointer, so it must outlive the atlas. It is still null when
    // parsing failed early, and pages without a renderer object are skipped.
    if (!textureLoader_) return;
    for (auto& page : pages_)
        if (page->rendererObject) textureLoader_->unload(page->rendererObject);
}

AtlasRegion* Atlas::findRegion(std::string_view name) const {
    for (const auto& r : regions_)
        if (r->name == name) return r.get();
    return nullptr;
}

// Names may repeat with different indices, as in the frames of a sequence, so both must match.
AtlasRegion* Atlas::findRegion(std::string_view name, int index) const {
    for (const auto& r : regions_)
        if (r->name == name && r->index == index) return r.get();
    return nullptr;
}

std::unique_ptr<Atlas> Atlas::loadFile(const std::string& path, TextureLoader* textureLoader, std::string* error) {
    std::string text, why;
    if (!readTextFile(path, text, &why)) {
        if (error) *error = path + ": cannot open atlas file (" + why + ")";
        return nullptr;
    }
    // "art/hero.atlas" gives the folder "art"; with no slash the folder is empty and page names
    // are used as paths unchanged.
    size_t slash = path.find_last_of('/');
    std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash);
    return parse(text, dir, textureLoader, error, path);
}

std::unique_ptr<Atlas> Atlas::parse(std::string_view text, const std::string& dir, TextureLoader* textureLoader,
                                    std::string* error, const std::string& fileName) {
    if (text.size() > kMaxTextFileBytes) {
        if (error)
            *error = fileName + ": too large (" + std::to_string(text.size()) + " bytes; at most " +
                     std::to_string(kMaxTextFileBytes) + ")";
        return nullptr;
    }
    auto atlas = std::make_unique<Atlas>();
    AtlasPage* page = nullptr;
    AtlasRegion* region = nullptr;
    bool regionHasBounds = false;
    bool seenPage = false;
    int lineNo = 0;
    // Reports the line being read and returns null, so callers can write `return fail(...)`. A
    // null `error` just drops the message.
    auto fail = [&](const std::string& why) {
        if (error) *error = fileName + ":" + std::to_string(lineNo) + ": " + why;
        return nullptr;
    };
    // A region can be checked only when it ends, since its size may come on any of its lines. True
    // when no region is open.
    auto finishRegion = [&]() -> bool {
        if (!region) return true;
        if (!regionHasBounds) return false;
        return true;
    };

    size_t pos = 0;
    // `<=` lets text ending in a newline produce one last empty line, which closes the open
    // region.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = trim(text.substr(pos, nl - pos));
        pos = nl + 1;
        ++lineNo;
        if (line.empty()) {
            // Must run before the pointers are reset, because the message needs the region's name.
            if (!finishRegion()) return fail("region '" + region->name + "' has no bounds");
            page = nullptr;
            region = nullptr;
            continue;
        }
        size_t colon = line.find(':');
        if (!page) {
            // "key: value" lines before the first page are a file header.
            if (colon != std::string_view::npos && !seenPage) continue;
            // `page` is null both before the first page and between pages; `seenPage` tells them
            // apart, so a stray key after a blank line is an error instead of a header.
            if (colon != std::string_view::npos) return fail("expected a page name, got '" + std::string(line) + "'");
            auto p = std::make_unique<AtlasPage>();
            p->name = std::string(line);
            p->texturePath = dir.empty() ? p->name : dir + "/" + p->name;
            page = p.get();
            atlas->pages_.push_back(std::move(p));
            seenPage = true;
            continue;
        }
        if (colon == std::string_view::npos) {
            if (!finishRegion()) return fail("region '" + region->name + "' has no bounds");
            auto r = std::make_unique<AtlasRegion>();
            r->name = std::string(line);
            r->page = page;
            // The raw pointer stays valid after the move below, since the vector owns the region
            // through a unique_ptr and growth moves only the owners.
            region = r.get();
            regionHasBounds = false;
            atlas->regions_.push_back(std::move(r));
            continue;
        }
        std::string_view key = trim(line.substr(0, colon));
        std::vector<std::string_view> values = splitValues(line.substr(colon + 1));
        int ints[4] = {};
        auto bad = [&]() { return fail("bad value for '" + std::string(key) + "'"); };
        // The same key can mean two things: "size" before the first region name is the page's
        // size, afterwards the region's.
        if (!region) {
            if (key == "size") {
                if (!toInts(values, 2, ints) || ints[0] < 0 || ints[1] < 0) return bad();
                page->width = ints[0];
                page->height = ints[1];
            } else if (key == "format") {
                page->format = std::string(values[0]);
            } else if (key == "filter") {
                if (values.size() < 2 || !parseFilter(values[0], page->minFilter) ||
                    !parseFilter(values[1], page->magFilter))
                    return bad();
            } else if (key == "repeat") {
                // Looks for letters, so "x", "y" and "xy" each set the axes they name, and "none"
                // sets neither.
                std::string_view r = values[0];
                if (r.find('x') != std::string_view::npos) page->uWrap = AtlasPage::Wrap::Repeat;
                if (r.find('y') != std::string_view::npos) page->vWrap = AtlasPage::Wrap::Repeat;
            } else if (key == "pma") {
                page->pma = values[0] == "true";
            }
            // "scale" and unknown page keys are ignored on purpose.
            continue;
        }
        if (key == "xy") {
            if (!toInts(values, 2, ints)) return bad();
            region->x = ints[0], region->y = ints[1];
        } else if (key == "size") {
            if (!toInts(values, 2, ints) || ints[0] < 0 || ints[1] < 0) return bad();
            region->width = ints[0], region->height = ints[1];
            // Only a size or bounds line satisfies the end-of-region check; "xy" alone does not.
            regionHasBounds = true;
        } else if (key == "bounds") {
            if (!toInts(values, 4, ints) || ints[2] < 0 || ints[3] < 0) return bad();
            region->x = ints[0], region->y = ints[1], region->width = ints[2], region->height = ints[3];
            regionHasBounds = true;
        } else if (key == "offset") {
            if (!toInts(values, 2, ints)) return bad();
            region->offsetX = static_cast<float>(ints[0]), region->offsetY = static_cast<float>(ints[1]);
        } else if (key == "orig") {
            if (!toInts(values, 2, ints) || ints[0] < 0 || ints[1] < 0) return bad();
            region->originalWidth = ints[0], region->originalHeight = ints[1];
        } else if (key == "offsets") {
            // Combines "offset" and "orig" in one line: offset x, offset y, original width,
            // original height.
            if (!toInts(values, 4, ints) || ints[2] < 0 || ints[3] < 0) return bad();
            region->offsetX = static_cast<float>(ints[0]), region->offsetY = static_cast<float>(ints[1]);
            region->originalWidth = ints[2], region->originalHeight = ints[3];
        } else if (key == "rotate") {
            std::string_view v = values[0];
            if (v == "true") region->degrees = 90;
            else if (v == "false") region->degrees = 0;
            else if (!toInt(v, region->degrees) || (region->degrees != 0 && region->degrees != 90 &&
                                                    region->degrees != 180 && region->degrees != 270))
                return bad();
        } else if (key == "index") {
            if (!toInt(values[0], region->index)) return bad();
        } else if (key == "split" || key == "pad") {
            if (!toInts(values, 4, ints)) return bad();
            (key == "split" ? region->splits : region->pads).assign(ints, ints + 4);
        } else {
            // Unknown region keys are kept as named integer lists of up to four values; a
            // non-numeric value fails the parse.
            std::vector<int> named;
            for (auto v : values) {
                int n = 0;
                if (!toInt(v, n)) return bad();
                named.push_back(n);
            }
            region->values.emplace_back(std::string(key), std::move(named));
        }
    }
    // Covers text whose last line has no newline, where no blank line has closed the region.
    if (!finishRegion()) return fail("region '" + region->name + "' has no bounds");

    // Set before loading so that the destructor can unload what the loader attaches to the pages.
    atlas->textureLoader_ = textureLoader;
    if (textureLoader)
        for (auto& p : atlas->pages_) textureLoader->load(*p, p->texturePath);

    for (auto& r : atlas->regions_) {
        // Both zero means no original size was given, so the region counts as untrimmed and takes
        // its packed size.
        if (r->originalWidth == 0 && r->originalHeight == 0) {
            r->originalWidth = r->width;
            r->originalHeight = r->height;
        }
        float pw = static_cast<float>(r->page->width), ph = static_cast<float>(r->page->height);
        if (pw <= 0 || ph <= 0) continue; // no page size: UVs stay 0 rather than dividing by zero
        // A region turned by 90 degrees occupies height by width on the page. With x 64, y 0,
        // width 128, height 64 on a 256 by 256 page, u runs from 0.25 to 0.5 and v from 0 to 0.5.
        bool sideways = r->degrees == 90; // packers write 0 or 90; 180/270 keep the unswapped footprint
        float w = static_cast<float>(sideways ? r->height : r->width);
        float h = static_cast<float>(sideways ? r->width : r->height);
        r->u = static_cast<float>(r->x) / pw;
        r->v = static_cast<float>(r->y) / ph;
        r->u2 = (static_cast<float>(r->x) + w) / pw;
        r->v2 = (static_cast<float>(r->y) + h) / ph;
    }
    return atlas;
}

} // namespace spine
