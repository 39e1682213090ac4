#include "content/SkeletonPreview.h"

#include "content/AtlasFile.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

namespace content {
namespace {

using nlohmann::json;

struct Affine {
    double a = 1, b = 0, c = 0, d = 1, x = 0, y = 0;  // world = (a*lx + b*ly + x, c*lx + d*ly + y)
};

Affine local(double x, double y, double rotDeg, double sx, double sy) {
    const double r = rotDeg * M_PI / 180;
    return {std::cos(r) * sx, -std::sin(r) * sy, std::sin(r) * sx, std::cos(r) * sy, x, y};
}

Affine mul(const Affine& p, const Affine& l) {
    return {p.a * l.a + p.b * l.c, p.a * l.b + p.b * l.d, p.c * l.a + p.d * l.c, p.c * l.b + p.d * l.d,
            p.a * l.x + p.b * l.y + p.x, p.c * l.x + p.d * l.y + p.y};
}

double alphaOf(const json& j) {
    if (!j.is_string() || j.get<std::string>().size() != 8) return 1;
    return std::strtol(j.get<std::string>().substr(6, 2).c_str(), nullptr, 16) / 255.0;
}

bool readText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

}  // namespace

CanvasPtr renderSkeleton(const std::string& path, const PreviewRequest& req, std::string& error) {
    std::string jsonText, atlasText;
    if (!readText(path + ".json", jsonText) || !readText(path + ".atlas", atlasText)) {
        error = path + ": cannot read the skeleton files";
        return nullptr;
    }
    const json doc = json::parse(jsonText, nullptr, false);
    const AtlasFile atlas = parseAtlas(atlasText);
    if (doc.is_discarded() || !atlas.error.empty()) {
        error = path + ": unreadable skeleton or atlas";
        return nullptr;
    }
    const std::string dir = path.substr(0, path.find_last_of('/') + 1);

    std::map<std::string, Affine> world;
    for (const json& b : doc.value("bones", json::array())) {
        const Affine l = local(b.value("x", 0.0), b.value("y", 0.0), b.value("rotation", 0.0), b.value("scaleX", 1.0),
                               b.value("scaleY", 1.0));
        const std::string parent = b.value("parent", "");
        world[b.value("name", "")] = parent.empty() ? l : mul(world[parent], l);
    }
    std::map<std::string, const json*> skins;
    const json noSkins = json::array();
    for (const json& s : doc.contains("skins") ? doc["skins"] : noSkins) skins[s.value("name", "")] = &s;

    std::map<std::string, std::string> current;
    for (const json& s : doc.value("slots", json::array()))
        if (s.contains("attachment")) current[s.value("name", "")] = s.value("attachment", "");
    if (!req.animation.empty() && doc.contains("animations") && doc["animations"].contains(req.animation)) {
        const json& anim = doc["animations"][req.animation];
        const json noSlots = json::object();
        for (const auto& [slot, tls] : (anim.contains("slots") ? anim["slots"] : noSlots).items())
            if (tls.contains("attachment") && !tls["attachment"].empty()) {
                const json& k = tls["attachment"][0];
                if (k.value("time", 0.0) == 0.0) current[slot] = k["name"].is_string() ? k["name"].get<std::string>() : "";
            }
    }
    for (const auto& [slot, key] : req.shown) current[slot] = key;

    auto canvas = std::make_shared<Canvas>(req.width, req.height);
    cairo_t* cr = canvas->cr();
    std::map<std::string, cairo_surface_t*> pages;
    for (const json& s : doc.value("slots", json::array())) {
        const std::string name = s.value("name", "");
        const auto it = current.find(name);
        if (it == current.end() || it->second.empty()) continue;
        const json* att = nullptr;
        for (const std::string& skin : {req.skin, std::string("default")}) {
            if (!skins.count(skin) || !skins[skin]->contains("attachments")) continue;
            const json& atts = (*skins[skin])["attachments"];
            if (atts.contains(name) && atts[name].contains(it->second)) {
                att = &atts[name][it->second];
                break;
            }
        }
        if (!att || att->value("type", "region") != "region") continue;
        const std::string region = att->value("path", att->value("name", it->second));
        const AtlasPage* page = nullptr;
        const AtlasRegion* r = atlas.find(region, &page);
        if (!r) continue;
        if (!pages.count(page->file)) pages[page->file] = cairo_image_surface_create_from_png((dir + page->file).c_str());
        cairo_surface_t* tex = pages[page->file];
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
        cairo_matrix_init(&cm, m.a, m.c, m.b, m.d, m.x, m.y);
        cairo_transform(cr, &cm);
        cairo_scale(cr, w / r->width, -h / r->height);
        cairo_translate(cr, -r->width / 2.0, -r->height / 2.0);
        cairo_rectangle(cr, 0, 0, r->width, r->height);
        cairo_clip(cr);
        cairo_set_source_surface(cr, tex, -r->x, -r->y);
        cairo_paint_with_alpha(cr, alphaOf(s.value("color", json())) * alphaOf(att->value("color", json())));
        cairo_restore(cr);
    }
    for (auto& [file, surface] : pages) cairo_surface_destroy(surface);
    return canvas;
}

}  // namespace content
