/*
 * Turns single lines of UTF-8 text into widths, line heights and alpha masks through SDL2_ttf.
 * Measuring and rendering both fetch their font from one cache, which opens a font on first use.
 * Without a usable font the measuring calls return -1 and rendering returns an empty mask.
 */
#include "backend/sdl/SdlTextRasterizer.h"

#include "engine/base/Log.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace stage {

namespace {
int pixelSize(float size) { return std::clamp(static_cast<int>(std::lround(size)), 1, 1000); }
} // namespace

SdlTextRasterizer::SdlTextRasterizer() {
    ready_ = TTF_Init() == 0;
    if (!ready_) logError("text: SDL2_ttf cannot start (%s)", TTF_GetError());
}

SdlTextRasterizer::~SdlTextRasterizer() {
    // Fonts must be closed while SDL2_ttf is still running, so this comes before TTF_Quit.
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    if (ready_) TTF_Quit();
}

TTF_Font* SdlTextRasterizer::font(const std::string& path, float size, int outline) {
    if (!ready_) return nullptr;
    outline = std::clamp(outline, 0, 15);
    // Size 24 with outline 2 gives 24 × 16 + 2 = 386; the clamp to 0..15 keeps an outline from
    // running into the next size's keys.
    auto key = std::make_pair(path, pixelSize(size) * 16 + outline);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    // One failed open rules out the path at sizes not yet cached too, so the error is logged once,
    // not per call.
    if (failed_.count(path)) return nullptr;
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize(size));
    if (!f) {
        failed_.insert(path);
        logError("%s: cannot open the font (%s)", path.c_str(), TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    TTF_SetFontOutline(f, outline);
    fonts_[key] = f;
    return f;
}

int SdlTextRasterizer::measureLine(const std::string& fontPath, float fontSize, const std::string& text) {
    TTF_Font* f = font(fontPath, fontSize, 0);
    // Checked before the empty text, so a missing font gives -1 even for an empty line.
    if (!f) return -1;
    int w = 0, h = 0;
    if (text.empty()) return 0;
    if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

int SdlTextRasterizer::lineHeight(const std::string& fontPath, float fontSize) {
    TTF_Font* f = font(fontPath, fontSize, 0);
    return f ? TTF_FontLineSkip(f) : -1;
}

GlyphMask SdlTextRasterizer::renderLine(const std::string& fontPath, float fontSize, int outline,
                                        const std::string& text) {
    GlyphMask mask;
    TTF_Font* f = font(fontPath, fontSize, outline);
    if (!f || text.empty()) return mask;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return mask;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return mask;
    mask.width = rgba->w;
    mask.height = rgba->h;
    mask.alpha.resize(static_cast<std::size_t>(mask.width) * mask.height);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows may be padded, so they are stepped by pitch; RGBA32 puts alpha in byte 3 on either
        // byte order.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) mask.alpha[static_cast<std::size_t>(y) * mask.width + x] = row[x * 4 + 3];
    }
    SDL_FreeSurface(rgba);
    return mask;
}

} // namespace stage
