/*
 * Paints pictures on fresh canvases, either at once or as a queued job that draws and saves its
 * PNG only when the pack is run.
 */
#include "content/Pictures.h"

namespace content {

CanvasPtr drawPicture(int w, int h, const Paint& paint) {
    auto canvas = std::make_shared<Canvas>(w, h);
    cairo_t* cr = canvas->cr();
    cairo_save(cr);
    paint(cr, w, h);
    cairo_restore(cr);
    return canvas;
}

void addPicture(PackWriter& pack, const std::string& relative, int w, int h, Paint paint) {
    pack.add(relative,
             [&pack, relative, w, h, paint] { return drawPicture(w, h, paint)->writePng(pack.path(relative)); });
}

} // namespace content
