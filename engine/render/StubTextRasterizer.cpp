/*
 * Computes text sizes from character count and font size alone, ignoring the font path.
 */
#include "engine/render/StubTextRasterizer.h"

#include <cmath>

namespace stage {

namespace {
// Skips UTF-8 continuation bytes (10xxxxxx), so a two-byte letter counts once.
int countCodePoints(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
} // namespace

int StubTextRasterizer::measureLine(const std::string&, float fontSize, const std::string& text) {
    return static_cast<int>(std::lround(countCodePoints(text) * fontSize * 0.5f));
}

int StubTextRasterizer::lineHeight(const std::string&, float fontSize) {
    return static_cast<int>(std::lround(fontSize * 1.25f));
}

GlyphMask StubTextRasterizer::renderLine(const std::string& fontPath, float fontSize, int outline,
                                         const std::string& text) {
    GlyphMask m;
    // The outline widens both sides: three characters at size 20 with outline 2 give 30 + 4 = 34
    // pixels.
    m.width = measureLine(fontPath, fontSize, text) + 2 * outline;
    m.height = lineHeight(fontPath, fontSize) + 2 * outline;
    m.alpha.assign(static_cast<std::size_t>(m.width) * m.height, 0);
    return m;
}

} // namespace stage
