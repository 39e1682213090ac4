/*
 * Draws a grid picture of the pet, one row per skin and three views per row. The skin names come
 * from the skeleton's JSON and the spots to show from the content requirements; a SkeletonPreview
 * then renders each cell, which is pasted into one sheet. The pack must already be written, since
 * the skeleton is loaded from it, and a skeleton that cannot be loaded ends the call before any
 * drawing.
 */
#include "content/PetSheet.h"

#include "content/ContentRequirements.h"
#include "content/SkeletonPreview.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <set>

namespace content {

bool writePetSheet(const std::string& packDir, const std::string& out, const std::string& onlySkin) {
    const std::string path = packDir + "/" + contentRequirements().catalogue.petSkeleton;
    std::ifstream in(path + ".json");
    // With exceptions turned off, a missing file and malformed JSON both give a discarded value,
    // so the one check below covers them.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        std::fprintf(stderr, "lumaro-content: %s.json: cannot read the pet skeleton\n", path.c_str());
        return false;
    }
    // The "default" skin is left out because it holds the spots shared by all pets and is no pet
    // itself.
    std::vector<std::string> skins;
    for (const auto& s : doc.value("skins", nlohmann::json::array()))
        if (s.value("name", "") != "default" && (onlySkin.empty() || s.value("name", "") == onlySkin))
            skins.push_back(s.value("name", ""));
    if (skins.empty()) {
        std::fprintf(stderr, "lumaro-content: %s.json has no skin %s\n", path.c_str(), onlySkin.c_str());
        return false;
    }

    // Matched exactly, including case, against the base names of the requirements. "mud feet" is
    // in both this set and the next, so it shows in two views, while "pimple" and "pimples" are
    // different spots.
    const std::set<std::string> hospital = {"Thorn", "rash",     "cut",   "pimple",  "SprayRash", "trap",
                                            "lice",  "mud feet", "ticks", "insects", "hair"};
    const std::set<std::string> feet = {"dust", "hairs", "mud feet", "pimples"};
    std::map<std::string, std::string> hospitalSet, toiletSet, feetSet;
    for (const NumberedSpot& spot : contentRequirements().petSpots) {
        if (spot.attachments.empty()) continue;
        for (int i = 1; i <= spot.count; ++i) {
            const std::string slot = numbered(spot.base, i), key = spotAttachment(spot.attachments[0], i);
            if (hospital.count(spot.base)) hospitalSet[slot] = key;
            if (feet.count(spot.base)) feetSet[slot] = key;
            // Only drops and crumbs are set here; the leaves, hair, mud and dirt of this view come
            // from its "setuppose05" animation.
            if (spot.base == "drops" || spot.base == "mouth prop") toiletSet[slot] = key;
        }
    }
    SkeletonPreview preview;
    std::string error;
    if (!preview.load(path, &error)) {
        std::fprintf(stderr, "lumaro-content: %s\n", error.c_str());
        return false;
    }
    const int cw = 420, ch = 560;
    // Three cells make 1260 px in width, and each skin adds 560 px of height.
    Canvas sheet(cw * 3, ch * static_cast<int>(skins.size()));
    cairo_t* cr = sheet.cr();
    cairo_set_source_rgb(cr, 0.93, 0.95, 0.98);
    cairo_paint(cr);
    for (size_t row = 0; row < skins.size(); ++row) {
        const PreviewRequest cells[] = {{skins[row], hospitalSet, "", cw, ch, 0.8, 0.5, 0.92},
                                        {skins[row], toiletSet, "setuppose05", cw, ch, 0.8, 0.5, 0.92},
                                        // The close-up's view: the legs, twice as large.
                                        {skins[row], feetSet, "", cw, ch, 1.5, 0.5, 0.75}};
        for (int c = 0; c < 3; ++c) {
            CanvasPtr pic = preview.render(cells[c]);
            cairo_set_source_surface(cr, pic->surface(), c * cw, double(row) * ch);
            cairo_paint(cr);
            cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
            cairo_set_font_size(cr, 20);
            cairo_set_source_rgb(cr, 0.1, 0.1, 0.2);
            cairo_move_to(cr, c * cw + 10, double(row) * ch + 26);
            const char* what[] = {"hospital", "toilet + kitchen", "feet close-up"};
            cairo_show_text(cr, (skins[row] + ": " + what[c]).c_str());
        }
    }
    return sheet.writePng(out);
}

} // namespace content
