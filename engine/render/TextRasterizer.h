#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace stage {

/// Coverage of one rasterised line of text: one byte per pixel, 0 (empty) .. 255 (ink), top row first.
struct GlyphMask {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;
};

/// Measures and rasterises single lines of UTF-8 text with a TrueType font. Labels do the line
/// breaking and alignment themselves, so a backend only needs these three calls. Sizes are in
/// pixels; `fontPath` is a full path.
class TextRasterizer {
  public:
    virtual ~TextRasterizer() = default;

    /// Width of one line in pixels; -1 when the font cannot be opened (logged once per font).
    virtual int measureLine(const std::string& fontPath, float fontSize, const std::string& text) = 0;
    /// Distance between baselines of two lines in pixels; -1 when the font cannot be opened.
    virtual int lineHeight(const std::string& fontPath, float fontSize) = 0;
    /// The ink of one line, `lineHeight` high. With `outline` > 0 the glyphs are grown by that many
    /// pixels on every side, so the mask is 2 × outline wider and higher. Empty on failure.
    virtual GlyphMask renderLine(const std::string& fontPath, float fontSize, int outline, const std::string& text) = 0;

    /// The rasteriser labels use. Never null: until a backend installs one, a stub that measures
    /// every character as 0.5 × size wide and draws nothing.
    static TextRasterizer& get();
    /// Installs `r` (not owned; it must outlive every label). Null restores the stub.
    static void set(TextRasterizer* r);
};

} // namespace stage
