#pragma once

#include "engine/render/TextRasterizer.h"

namespace stage {

/// Measures without a font file: every UTF-8 character is 0.5 × size wide and a line is 1.25 × size
/// high. Draws nothing (an empty mask of the right size). Used headless and in logic tests.
class StubTextRasterizer : public TextRasterizer {
  public:
    int measureLine(const std::string& fontPath, float fontSize, const std::string& text) override;
    int lineHeight(const std::string& fontPath, float fontSize) override;
    GlyphMask renderLine(const std::string& fontPath, float fontSize, int outline, const std::string& text) override;
};

} // namespace stage
