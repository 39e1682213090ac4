/*
 * Packs named pictures into page images and writes them with a text atlas that lists where each
 * one lies. Adding only collects; writing places the pictures in rows from tallest to shortest,
 * opens a new page when a row no longer fits, then draws and saves each page. The text is written
 * last, after every image has been saved.
 */
#include "content/AtlasPacker.h"

#include "content/PngFile.h"

#include <algorithm>
#include <cstdio>

namespace content {
namespace {

// Starts at 16, so 0 gives 16 and 17 gives 32. With no pictures at all, one blank 16 x 16 page is
// still written.
int nextPow2(int v) {
    int p = 16;
    while (p < v) p *= 2;
    return p;
}

struct Placed {
    size_t entry;
    int x, y;
};

// The used size covers the pictures without the padding after them.
struct Page {
    std::vector<Placed> items;
    int usedW = 0, usedH = 0;
};

} // namespace

void AtlasPacker::add(const std::string& name, CanvasPtr picture) { entries_.push_back({name, std::move(picture)}); }

bool AtlasPacker::has(const std::string& name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
}

bool AtlasPacker::write(const std::string& dir, const std::string& base) const {
    std::vector<size_t> order(entries_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Tallest first, so the first picture of a row sets its height. The stable sort keeps equal
    // heights in the order they were added, which makes the layout repeatable.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return entries_[a].picture->height() > entries_[b].picture->height(); });

    std::vector<Page> pages(1);
    int rowX = 0, rowY = 0, rowH = 0;
    for (size_t idx : order) {
        const Canvas& pic = *entries_[idx].picture;
        const int w = pic.width(), h = pic.height();
        if (w > kMaxPage || h > kMaxPage) {
            std::fprintf(stderr, "lumaro-content: region %s of %s is %dx%d, larger than a %d page\n",
                         entries_[idx].name.c_str(), base.c_str(), w, h, kMaxPage);
            return false;
        }
        // rowX already includes the padding after the previous picture; no padding is needed at
        // the page's right edge.
        if (rowX + w > kMaxPage) {
            rowX = 0;
            rowY += rowH + kPadding;
            rowH = 0;
        }
        // A fresh page always has room, since larger pictures were refused above.
        if (rowY + h > kMaxPage) {
            pages.emplace_back();
            rowX = rowY = rowH = 0;
        }
        Page& page = pages.back();
        page.items.push_back({idx, rowX, rowY});
        page.usedW = std::max(page.usedW, rowX + w);
        page.usedH = std::max(page.usedH, rowY + h);
        rowX += w + kPadding;
        rowH = std::max(rowH, h);
    }

    std::string atlas;
    char line[256];
    for (size_t p = 0; p < pages.size(); ++p) {
        const Page& page = pages[p];
        const int pw = nextPow2(page.usedW), ph = nextPow2(page.usedH);
        const std::string file = p == 0 ? base + ".png" : base + "_" + std::to_string(p + 1) + ".png";
        Canvas canvas(pw, ph);
        cairo_t* cr = canvas.cr();
        // Copies pixels with their alpha instead of blending them over the canvas.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        // The blank line is what tells parseAtlas that a new page begins.
        if (p > 0) atlas += "\n";
        atlas += file + "\n";
        std::snprintf(line, sizeof line, "size: %d, %d\nfilter: Linear, Linear\n", pw, ph);
        atlas += line;
        for (const Placed& it : page.items) {
            const Entry& e = entries_[it.entry];
            cairo_set_source_surface(cr, e.picture->surface(), it.x, it.y);
            cairo_rectangle(cr, it.x, it.y, e.picture->width(), e.picture->height());
            cairo_fill(cr);
            std::snprintf(line, sizeof line, "%s\n  bounds: %d, %d, %d, %d\n", e.name.c_str(), it.x, it.y,
                          e.picture->width(), e.picture->height());
            atlas += line;
        }
        if (!canvas.writePng(dir + "/" + file)) return false;
    }
    return writeFile(dir + "/" + base + ".atlas", atlas);
}

} // namespace content
