#pragma once

#include "engine/render/TextRasterizer.h"

#include <map>
#include <set>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace stage {

/// TrueType text through SDL2_ttf. Fonts are opened once per (file, pixel size) and kept until
/// the rasteriser is destroyed. Initialises SDL2_ttf itself.
class SdlTextRasterizer : public TextRasterizer {
  public:
    SdlTextRasterizer();
    ~SdlTextRasterizer() override;
    SdlTextRasterizer(const SdlTextRasterizer&) = delete;
    SdlTextRasterizer& operator=(const SdlTextRasterizer&) = delete;

    int measureLine(const std::string& fontPath, float fontSize, const std::string& text) override;
    int lineHeight(const std::string& fontPath, float fontSize) override;
    GlyphMask renderLine(const std::string& fontPath, float fontSize, int outline, const std::string& text) override;

  private:
    TTF_Font* font(const std::string& path, float size, int outline);
    bool ready_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_; // key: path, size × 16 + outline
    std::set<std::string> failed_;
};

} // namespace stage
