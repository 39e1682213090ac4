#include "content/ContactSheet.h"

#include "content/Canvas.h"
#include "content/Draw.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace content {

bool writeContactSheet(const std::string& dir, const std::string& out) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".png") files.push_back(it->path().string());
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "lumaro-content: no pictures under %s\n", dir.c_str());
        return false;
    }
    const int cell = 220, label = 22, cols = 12;
    const int rows = static_cast<int>((files.size() + cols - 1) / cols);
    Canvas sheet(cols * cell, rows * (cell + label));
    cairo_t* cr = sheet.cr();
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.88);
    cairo_paint(cr);
    for (size_t i = 0; i < files.size(); ++i) {
        const double x = double(i % cols) * cell, y = double(i / cols) * (cell + label);
        for (int cy = 0; cy < cell; cy += 20)
            for (int cx = (cy / 20) % 2 * 20; cx < cell; cx += 40) cairo_rectangle(cr, x + cx, y + cy, 20, 20);
        cairo_set_source_rgb(cr, 0.75, 0.75, 0.78);
        cairo_fill(cr);
        cairo_surface_t* img = cairo_image_surface_create_from_png(files[i].c_str());
        if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
            const int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
            const double s = std::min(1.0, std::min(double(cell - 8) / w, double(cell - 8) / h));
            cairo_save(cr);
            cairo_translate(cr, x + (cell - w * s) / 2, y + (cell - h * s) / 2);
            cairo_scale(cr, s, s);
            cairo_set_source_surface(cr, img, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_surface_destroy(img);
        std::string name = fs::path(files[i]).lexically_relative(dir).string();
        if (name.size() > 34) name = "..." + name.substr(name.size() - 31);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 11);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.15);
        cairo_move_to(cr, x + 4, y + cell + 15);
        cairo_show_text(cr, name.c_str());
    }
    return sheet.writePng(out);
}

}  // namespace content
