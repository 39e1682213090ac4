#pragma once
#include "content/Canvas.h"
#include "content/Draw.h"
#include "content/PackWriter.h"

#include <functional>
#include <string>

namespace content {

using Paint = std::function<void(cairo_t* cr, double w, double h)>;

/// Draws a fresh w x h canvas with `paint` and returns it.
CanvasPtr drawPicture(int w, int h, const Paint& paint);
/// Adds a job that draws a picture and writes it to the pack-relative PNG path `relative`.
void addPicture(PackWriter& pack, const std::string& relative, int w, int h, Paint paint);

} // namespace content
