/*
 * Hands out the installed rasteriser, or one shared stub, built on first use, while none is
 * installed.
 */
#include "engine/render/TextRasterizer.h"

#include "engine/render/StubTextRasterizer.h"

namespace stage {

namespace {
StubTextRasterizer& stub() {
    static StubTextRasterizer s;
    return s;
}
TextRasterizer* current = nullptr;
} // namespace

TextRasterizer& TextRasterizer::get() { return current ? *current : stub(); }

void TextRasterizer::set(TextRasterizer* r) { current = r; }

} // namespace stage
