/*
 * Reads a skeleton's JSON and atlas once, then draws its region attachments with cairo as often as
 * asked. Loading works out a world transform for each bone and indexes the skins by name. Drawing
 * first settles which attachment each slot shows, from setup pose to animation start to the
 * caller's choices, then paints the slots in file order. Atlas pages are opened on first use and
 * kept for later drawings. A load must succeed before the first drawing.
 */
#include "content/SkeletonPreview.h"

#include "spine/Atlas.h"
#include "spine/AtlasPage.h"
#include "spine/AtlasRegion.h"
#include "spine/TextFile.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

namespace content {
namespace {

using nlohmann::json;

struct Affine {
    double a = 1, b = 0, c = 0, d = 1, x = 0, y = 0; // world = (a*lx + b*ly + x, c*lx + d*ly + y)
};

// Rotates counter-clockwise in y-up space after scaling: at 90 degrees and scale 1, the point (1,
// 0) moves to (0, 1).
Affine local(double x, double y, double rotDeg, double sx, double sy) {
    const double r = rotDeg * M_PI / 180;
    return {std::cos(r) * sx, -std::sin(r) * sy, std::sin(r) * sx, std::cos(r) * sy, x, y};
}

// The result applies l first and p second, so the parent must be the left argument.
Affine mul(const Affine& p, const Affine& l) {
    return {p.a * l.a + p.b * l.c, p.a * l.b + p.b * l.d,       p.c * l.a + p.d * l.c,
            p.c * l.b + p.d * l.d, p.a * l.x + p.b * l.y + p.x, p.c * l.x + p.d * l.y + p.y};
}

// Takes the last two of eight hex digits: "8c8c8cd0" gives 208 / 255, about 0.82. A missing colour
// arrives as null and counts as opaque.
double alphaOf(const json& j) {
    if (!j.is_string() || j.get<std::string>().size() != 8) return 1;
    return std::strtol(j.get<std::string>().substr(6, 2).c_str(), nullptr, 16) / 255.0;
}

} // namespace

struct SkeletonPreview::Data {
    json doc;
    std::unique_ptr<spine::Atlas> atlas;
    std::string dir;
    std::map<std::string, Affine> world;
    // These pointers lead into doc, so doc must not be changed or replaced while they are in use.
    std::map<std::string, const json*> skins;
    json noSkins = json::array();
    // Mutable because drawing is const yet fills this cache; the destructor releases the surfaces.
    mutable std::map<std::string, cairo_surface_t*> pages;
    ~Data() {
        for (auto& [file, surface] : pages) cairo_surface_destroy(surface);
    }
};

SkeletonPreview::SkeletonPreview() : data_(std::make_unique<Data>()) {}
SkeletonPreview::~SkeletonPreview() = default;

bool SkeletonPreview::load(const std::string& path, std::string* error) {
    std::string jsonText, atlasText;
    if (!spine::readTextFile(path + ".json", jsonText) || !spine::readTextFile(path + ".atlas", atlasText)) {
        if (error) *error = path + ": cannot read the skeleton files";
        return false;
    }
    // Everything is built in a fresh object and swapped in at the end, so a failed load leaves the
    // earlier skeleton usable.
    auto d = std::make_unique<Data>();
    // With exceptions turned off, bad JSON comes back as a discarded value, which is tested below.
    d->doc = json::parse(jsonText, nullptr, false);
    std::string atlasError;
    d->atlas = spine::Atlas::parse(atlasText, "", nullptr, &atlasError, path + ".atlas");
    if (d->doc.is_discarded() || !d->atlas) {
        if (error) *error = path + ": unreadable skeleton or atlas";
        return false;
    }
    // Keeps the trailing slash. Without any slash, npos + 1 wraps to 0 and the directory is empty.
    d->dir = path.substr(0, path.find_last_of('/') + 1);
    for (const json& b : d->doc.value("bones", json::array())) {
        const Affine l = local(b.value("x", 0.0), b.value("y", 0.0), b.value("rotation", 0.0), b.value("scaleX", 1.0),
                               b.value("scaleY", 1.0));
        const std::string parent = b.value("parent", "");
        // Relies on parents coming before their children in the file, as the builder writes them.
        d->world[b.value("name", "")] = parent.empty() ? l : mul(d->world[parent], l);
    }
    // Both branches are stored objects, so the loop runs over the originals and the saved
    // addresses outlive it. A temporary array here would leave them dangling.
    for (const json& s : d->doc.contains("skins") ? d->doc["skins"] : d->noSkins) d->skins[s.value("name", "")] = &s;
    data_ = std::move(d);
    return true;
}

CanvasPtr SkeletonPreview::render(const PreviewRequest& req) const {
    const json& doc = data_->doc;
    const spine::Atlas& atlas = *data_->atlas;
    auto& world = data_->world;
    auto& skins = data_->skins;
    auto& pages = data_->pages;
    const std::string& dir = data_->dir;
    auto canvas = std::make_shared<Canvas>(req.width, req.height);
    if (!doc.is_object()) return canvas;
    std::map<std::string, std::string> current;
    for (const json& s : doc.value("slots", json::array()))
        if (s.contains("attachment")) current[s.value("name", "")] = s.value("attachment", "");
    if (!req.animation.empty() && doc.contains("animations") && doc["animations"].contains(req.animation)) {
        const json& anim = doc["animations"][req.animation];
        const json noSlots = json::object();
        for (const auto& [slot, tls] : (anim.contains("slots") ? anim["slots"] : noSlots).items())
            if (tls.contains("attachment") && !tls["attachment"].empty()) {
                const json& k = tls["attachment"][0];
                // Only a first key at time 0 changes the starting picture; a later one leaves the
                // setup attachment. A null name hides the slot.
                if (k.value("time", 0.0) == 0.0)
                    current[slot] = k["name"].is_string() ? k["name"].get<std::string>() : "";
            }
    }
    // Applied last, so the caller's choice beats both the setup pose and the animation, and an
    // empty key hides a slot.
    for (const auto& [slot, key] : req.shown) current[slot] = key;

    cairo_t* cr = canvas->cr();
    for (const json& s : doc.value("slots", json::array())) {
        const std::string name = s.value("name", "");
        const auto it = current.find(name);
        if (it == current.end() || it->second.empty()) continue;
        const json* att = nullptr;
        // The requested skin is searched first, and the default one fills in whatever it lacks.
        for (const std::string& skin : {req.skin, std::string("default")}) {
            if (!skins.count(skin) || !skins[skin]->contains("attachments")) continue;
            const json& atts = (*skins[skin])["attachments"];
            if (atts.contains(name) && atts[name].contains(it->second)) {
                att = &atts[name][it->second];
                break;
            }
        }
        if (!att || att->value("type", "region") != "region") continue;
        // An explicit path wins over the name, and the attachment key is the last resort.
        const std::string region = att->value("path", att->value("name", it->second));
        const spine::AtlasRegion* r = atlas.findRegion(region);
        if (!r) continue;
        const std::string& file = r->page->name;
        // A page that fails to open is cached as well, so it is not tried again and its
        // attachments are skipped.
        if (!pages.count(file)) pages[file] = cairo_image_surface_create_from_png((dir + file).c_str());
        cairo_surface_t* tex = pages[file];
        if (cairo_surface_status(tex) != CAIRO_STATUS_SUCCESS) continue;

        const Affine m = mul(world[s.value("bone", "")],
                             local(att->value("x", 0.0), att->value("y", 0.0), att->value("rotation", 0.0),
                                   att->value("scaleX", 1.0), att->value("scaleY", 1.0)));
        const double w = att->value("width", double(r->width)), h = att->value("height", double(r->height));
        cairo_save(cr);
        // Skeleton space is y up; the canvas is y down.
        cairo_translate(cr, req.width * req.originX, req.height * req.originY);
        cairo_scale(cr, req.scale, -req.scale);
        cairo_matrix_t cm;
        // Cairo takes the matrix by columns, hence c before b.
        cairo_matrix_init(&cm, m.a, m.c, m.b, m.d, m.x, m.y);
        cairo_transform(cr, &cm);
        // Stretches the region to the attachment's size and flips y again, because page pixels run
        // downward; without the second flip the art would be upside down.
        cairo_scale(cr, w / r->width, -h / r->height);
        cairo_translate(cr, -r->width / 2.0, -r->height / 2.0);
        cairo_rectangle(cr, 0, 0, r->width, r->height);
        // The clip keeps neighbouring regions of the same page out of the picture.
        cairo_clip(cr);
        // Shifts the page so that the region's top-left corner lies at (0, 0).
        cairo_set_source_surface(cr, tex, -r->x, -r->y);
        // Slot and attachment alpha multiply, so two halves give a quarter; the red, green and
        // blue parts are not applied.
        cairo_paint_with_alpha(cr, alphaOf(s.value("color", json())) * alphaOf(att->value("color", json())));
        cairo_restore(cr);
    }
    return canvas;
}

CanvasPtr renderSkeleton(const std::string& path, const PreviewRequest& request, std::string* error) {
    SkeletonPreview preview;
    if (!preview.load(path, error)) return nullptr;
    return preview.render(request);
}

} // namespace content
