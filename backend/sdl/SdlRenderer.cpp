#include "backend/sdl/SdlRenderer.h"

#include "backend/sdl/SdlDecode.h"

#include "backend/sdl/TriangleFill.h"
#include "backend/sdl/TriangleTiler.h"

#include "engine/base/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

namespace stage {

namespace {

class SdlTexture;

uint8_t mul255(unsigned a, unsigned b) { return static_cast<uint8_t>((a * b + 127) / 255); }

void premultiply(std::vector<uint8_t>& px) {
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        unsigned a = px[i + 3];
        px[i] = mul255(px[i], a);
        px[i + 1] = mul255(px[i + 1], a);
        px[i + 2] = mul255(px[i + 2], a);
    }
}

void unpremultiply(std::vector<uint8_t>& px) {
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        unsigned a = px[i + 3];
        if (a == 0 || a == 255) continue;
        for (int c = 0; c < 3; ++c) px[i + c] = static_cast<uint8_t>(std::min(255u, (px[i + c] * 255u + a / 2) / a));
    }
}

TileVertex tileVertex(const SDL_Vertex& v) {
    TileVertex t;
    t.x = v.position.x, t.y = v.position.y;
    t.r = v.color.r, t.g = v.color.g, t.b = v.color.b, t.a = v.color.a;
    t.u = v.tex_coord.x, t.v = v.tex_coord.y;
    return t;
}

uint8_t luminance(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint8_t>((r * 77u + g * 150u + b * 29u + 128u) >> 8);
}

} // namespace

struct SdlRenderer::Impl {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr; // offscreen target, owned
    SDL_Texture* scratch = nullptr; // offscreen: where multiply/screen are drawn before compositing, made on first use
    bool scratchFailed = false;
    bool premultipliedPipeline = false;
    bool software = false;  // SDL's software renderer: see `geometry`
    bool toScratch = false; // drawing into the scratch target (composite), not the picture
    float scaleX = 1, scaleY = 1;
    int outW = 0, outH = 0;
    std::vector<SDL_Rect> clips;
    bool clippedOut = false;
    std::vector<SDL_Vertex> verts;
    std::vector<uint8_t> compositeBuf;
    std::set<SdlTexture*> textures;
    int drawCalls = 0, triangles = 0;
    bool warnedBlend = false;
    bool rasterizing = true;

    ~Impl();
    /// A static texture of `w` × `h` RGBA8 pixels, rows `pitch` bytes apart (0: tightly packed).
    SDL_Texture* upload(int w, int h, const uint8_t* px, const std::string& name, int pitch = 0);
    SDL_BlendMode modeFor(BlendMode mode) const;
    /// The scratch target, made the first time multiply or screen is drawn (a frame-sized picture
    /// most scenes never need). False when SDL cannot make it.
    bool ensureScratch();
    void applyClip();
    void composite(const DrawCommand& c, SDL_Texture* tex, const SDL_Rect& box);
    /// Draws `verts` through `indices` with the blend mode already set (on the texture, or on the
    /// renderer for solid colour).
    /// `grey`: `tex` is the plain texture and the grey look is still to be applied (by our filler, or
    /// through the grey twin where SDL draws).
    void geometry(SDL_Texture* tex, Texture* texture, const uint16_t* indices, int indexCount, bool grey = false);
    struct RectCopy {
        SDL_Rect src{};
        SDL_FRect dst{};
        SDL_Color color{};
        SDL_RendererFlip flip = SDL_FLIP_NONE;
    };
    /// Whether triangles `a` and `b` make an upright one-colour quad that a rectangle copy draws
    /// exactly; fills `out` when they do.
    bool asRect(SDL_Texture* tex, const Texture* texture, const uint16_t* a, const uint16_t* b, RectCopy& out);
    /// `opaque`: every texel of `tex` is opaque, so an unflipped white copy can skip blending.
    void drawRect(SDL_Texture* tex, const RectCopy& r, bool opaque);
    /// Whether `fillOwn` can draw with `tex` as it is set up (blended or added, pixels readable).
    bool canFillOwn(SDL_Texture* tex) const;
    /// Draws the triangles in `loose` straight into the offscreen picture, inside `clip`.
    void fillOwn(SDL_Texture* tex, const SDL_Rect& clip, bool grey);
    TriangleTiler loose; // triangles with vertices of their own, cut small
    std::vector<int> looseIndices;
};

namespace {

// A picture file as an RGBA8 surface (straight alpha), or null after logging the path and reason.
// The content check decodes with the same function, so what it passes loads here.
SDL_Surface* loadRgbaSurface(const std::string& path) {
    std::string error;
    SDL_Surface* rgba = SdlDecoders::loadSurface(path, &error);
    if (!rgba) logError("%s: cannot load the picture (%s)", path.c_str(), error.c_str());
    return rgba;
}

// A picture file as tightly packed RGBA8 (straight alpha). Logs the path and reason on failure.
bool loadRgbaFile(const std::string& path, std::vector<uint8_t>& px, int& w, int& h) {
    SDL_Surface* rgba = loadRgbaSurface(path);
    if (!rgba) return false;
    w = rgba->w;
    h = rgba->h;
    px.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        std::copy_n(static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch, w * 4, px.data() + y * w * 4);
    SDL_FreeSurface(rgba);
    return true;
}

class SdlTexture : public Texture {
  public:
    SdlTexture(SdlRenderer::Impl* owner, SDL_Texture* tex, std::vector<uint8_t> pixels, int w, int h,
               bool premultiplied, const std::string& name, bool opaque)
        : Texture(w, h, premultiplied, name), owner_(owner), tex_(tex), pixels_(std::move(pixels)), opaque_(opaque) {
        owner_->textures.insert(this);
    }
    ~SdlTexture() override {
        if (owner_) owner_->textures.erase(this);
        destroyHandles();
    }
    void destroyHandles() {
        if (tex_) SDL_DestroyTexture(tex_);
        if (grey_) SDL_DestroyTexture(grey_);
        tex_ = grey_ = nullptr;
    }
    void orphan() {
        destroyHandles();
        owner_ = nullptr;
    }
    SDL_Texture* handle(bool grey) {
        if (!grey || !owner_) return tex_;
        if (!grey_ && !greyFailed_) {
            std::vector<uint8_t> g = pixels_;
            if (g.empty()) g = readBack();
            if (g.empty()) g = reloaded();
            for (std::size_t i = 0; i + 3 < g.size(); i += 4)
                g[i] = g[i + 1] = g[i + 2] = luminance(g[i], g[i + 1], g[i + 2]);
            if (!g.empty()) grey_ = owner_->upload(getPixelsWide(), getPixelsHigh(), g.data(), getPath() + " (grey)");
            greyFailed_ = grey_ == nullptr;
        }
        return grey_ ? grey_ : tex_;
    }

  private:
    SdlRenderer::Impl* owner_;
    SDL_Texture* tex_;
    SDL_Texture* grey_ = nullptr;
    // The pixels as uploaded, from a streaming texture (offscreen), where they can be read in place.
    std::vector<uint8_t> readBack() const {
        int access = 0, w = 0, h = 0, pitch = 0;
        void* px = nullptr;
        if (SDL_QueryTexture(tex_, nullptr, &access, &w, &h) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
            SDL_LockTexture(tex_, nullptr, &px, &pitch) != 0)
            return {};
        std::vector<uint8_t> out(static_cast<std::size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            std::copy_n(static_cast<const uint8_t*>(px) + static_cast<std::ptrdiff_t>(y) * pitch, w * 4,
                        out.data() + static_cast<std::size_t>(y) * w * 4);
        SDL_UnlockTexture(tex_);
        return out;
    }
    // The pixels as uploaded, for the grey twin where they cannot be read back (a window's textures).
    // Pictures from files do not keep them (that would double the memory of every picture); the file is
    // read again the first time its grey twin is drawn.
    std::vector<uint8_t> reloaded() const {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        if (!loadRgbaFile(getPath(), px, w, h) || w != getPixelsWide() || h != getPixelsHigh()) return {};
        if (owner_->premultipliedPipeline) premultiply(px);
        return px;
    }
    std::vector<uint8_t> pixels_;
    bool greyFailed_ = false;
    bool opaque_;

  public:
    /// Every texel fully opaque (so is the grey twin).
    bool isOpaque() const { return opaque_; }
};

// Whether every pixel of `h` rows of `w` RGBA8 pixels, `pitch` bytes apart, is fully opaque.
bool allOpaque(const uint8_t* px, int w, int h, int pitch) {
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = px + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = 0; x < w; ++x)
            if (row[x * 4 + 3] != 255) return false;
    }
    return true;
}

} // namespace

SdlRenderer::Impl::~Impl() {
    for (SdlTexture* t : textures) t->orphan();
    textures.clear();
    if (scratch) SDL_DestroyTexture(scratch);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
}

SDL_Texture* SdlRenderer::Impl::upload(int w, int h, const uint8_t* px, const std::string& name, int pitch) {
    // Offscreen, textures are streaming so their pixels can be read where they lie (see `fillOwn`);
    // SDL's software renderer keeps either kind the same way.
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                       surface ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) {
        logError("%s: cannot make a %dx%d texture (%s)", name.c_str(), w, h, SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, px, pitch > 0 ? pitch : w * 4);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

bool SdlRenderer::Impl::ensureScratch() {
    if (scratch || scratchFailed) return scratch != nullptr;
    scratch = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, outW, outH);
    scratchFailed = scratch == nullptr;
    if (scratchFailed)
        logWarning("offscreen renderer: no scratch picture (%s); multiply and screen fall back", SDL_GetError());
    return scratch != nullptr;
}

SDL_BlendMode SdlRenderer::Impl::modeFor(BlendMode mode) const {
    if (!premultipliedPipeline) {
        switch (mode) {
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MUL;
        case BlendMode::Screen:
            return SDL_BLENDMODE_ADD;
        default:
            return SDL_BLENDMODE_BLEND;
        }
    }
    auto custom = [](SDL_BlendFactor src, SDL_BlendFactor dst) {
        return SDL_ComposeCustomBlendMode(src, dst, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                          SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    };
    switch (mode) {
    case BlendMode::Additive:
        return custom(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE);
    case BlendMode::Multiply:
        return custom(SDL_BLENDFACTOR_DST_COLOR, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
    case BlendMode::Screen:
        return custom(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR);
    default:
        return custom(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
    }
}

void SdlRenderer::Impl::applyClip() {
    clippedOut = false;
    if (clips.empty()) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    const SDL_Rect& r = clips.back();
    // SDL treats an empty clip rectangle as "no clipping", so an empty one is ours to honour.
    if (r.w <= 0 || r.h <= 0) {
        clippedOut = true;
        return;
    }
    SDL_RenderSetClipRect(renderer, &r);
}

// Multiply and screen on the software renderer: draw the batch alone into a transparent scratch
// target (which leaves premultiplied colour there), then blend that onto the frame by the formula.
void SdlRenderer::Impl::composite(const DrawCommand& c, SDL_Texture* tex, const SDL_Rect& box) {
    SDL_SetRenderTarget(renderer, scratch);
    toScratch = true;
    SDL_RenderSetClipRect(renderer, &box);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderFillRect(renderer, &box);
    if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    geometry(tex, c.texture, c.indices, c.indexCount);
    compositeBuf.resize(static_cast<std::size_t>(box.w) * box.h * 4);
    SDL_RenderReadPixels(renderer, &box, SDL_PIXELFORMAT_RGBA32, compositeBuf.data(), box.w * 4);
    SDL_SetRenderTarget(renderer, nullptr);
    toScratch = false;
    applyClip();
    SDL_RenderFlush(renderer);

    auto* dstBase = static_cast<uint8_t*>(surface->pixels);
    for (int y = 0; y < box.h; ++y) {
        uint8_t* d = dstBase + (box.y + y) * surface->pitch + box.x * 4;
        const uint8_t* s = compositeBuf.data() + static_cast<std::size_t>(y) * box.w * 4;
        for (int x = 0; x < box.w; ++x, d += 4, s += 4) {
            unsigned a = s[3];
            if (a == 0) continue;
            for (int ch = 0; ch < 3; ++ch) {
                unsigned S = s[ch], D = d[ch];
                unsigned out = c.blend == BlendMode::Multiply ? mul255(D, S) + mul255(D, 255 - a)
                                                              : S + mul255(D, 255 - S);
                d[ch] = static_cast<uint8_t>(std::min(255u, out));
            }
            d[3] = static_cast<uint8_t>(std::min(255u, a + mul255(d[3], 255 - a)));
        }
    }
}

// SDL's software renderer (2.26) maps textures onto triangles with little precision: a magnified
// part of a texture comes out shifted by up to a texel, triangles that reach far past the frame show
// the wrong part of the texture, and triangles of about a million pixels crash it. So there, upright
// one-colour quads are copied with their exact source rectangle (also the fastest way), and other
// triangles get vertices of their own (SDL then never merges them into a copy of its own making)
// and are split until small.
void SdlRenderer::Impl::geometry(SDL_Texture* tex, Texture* texture, const uint16_t* indices, int indexCount,
                                 bool grey) {
    const int n = static_cast<int>(verts.size());
    if (!software) {
        for (const SDL_Vertex& v : verts)
            if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y)) return; // a broken transform
        SDL_RenderGeometryRaw(renderer, tex, &verts[0].position.x, sizeof(SDL_Vertex), &verts[0].color,
                              sizeof(SDL_Vertex), &verts[0].tex_coord.x, sizeof(SDL_Vertex), n, indices, indexCount, 2);
        return;
    }
    SDL_Rect bounds{0, 0, outW, outH};
    if (SDL_RenderIsClipEnabled(renderer)) SDL_RenderGetClipRect(renderer, &bounds);
    // A pixel to spare on each side: SDL's own clip makes the exact edge.
    loose.clear();
    loose.setVisibleBox(static_cast<float>(bounds.x - 1), static_cast<float>(bounds.y - 1),
                        static_cast<float>(bounds.x + bounds.w + 1), static_cast<float>(bounds.y + bounds.h + 1));
    const bool own = tex && surface && !toScratch && canFillOwn(tex);
    // The grey twin, with the blend mode of the plain texture, for what our filler does not draw.
    SDL_Texture* twin = nullptr;
    auto greyTwin = [&] {
        if (!twin) {
            SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
            SDL_GetTextureBlendMode(tex, &mode);
            twin = static_cast<SdlTexture*>(texture)->handle(true);
            SDL_SetTextureBlendMode(twin, mode);
        }
        return twin;
    };
    if (grey && !own) tex = greyTwin(), grey = false;
    auto flush = [&] {
        if (loose.empty()) return;
        if (own) {
            fillOwn(tex, bounds, grey);
            loose.clear();
            return;
        }
        const std::vector<TileVertex>& v = loose.vertices();
        const int count = static_cast<int>(v.size());
        if (static_cast<int>(looseIndices.size()) < count)
            for (int i = static_cast<int>(looseIndices.size()); i < count; ++i) looseIndices.push_back(i);
        SDL_RenderGeometryRaw(renderer, tex, &v[0].x, sizeof(TileVertex), reinterpret_cast<const SDL_Color*>(&v[0].r),
                              sizeof(TileVertex), &v[0].u, sizeof(TileVertex), count, looseIndices.data(), count, 4);
        loose.clear();
    };
    const int triangleCount = indexCount / 3;
    for (int t = 0; t < triangleCount; ++t) {
        const uint16_t* a = indices + 3 * t;
        if (t + 1 < triangleCount && a[0] < n && a[1] < n && a[2] < n) {
            const uint16_t* b = a + 3;
            RectCopy copy;
            if (b[0] < n && b[1] < n && b[2] < n && asRect(tex, texture, a, b, copy)) {
                flush(); // keep the order of overlapping triangles
                drawRect(grey ? greyTwin() : tex, copy, texture && static_cast<const SdlTexture*>(texture)->isOpaque());
                ++t;
                continue;
            }
        }
        if (a[0] < n && a[1] < n && a[2] < n)
            loose.add(tileVertex(verts[a[0]]), tileVertex(verts[a[1]]), tileVertex(verts[a[2]]));
    }
    flush();
}

bool SdlRenderer::Impl::canFillOwn(SDL_Texture* tex) const {
    SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
    int access = 0;
    return SDL_GetTextureBlendMode(tex, &mode) == 0 && (mode == SDL_BLENDMODE_BLEND || mode == SDL_BLENDMODE_ADD) &&
           SDL_QueryTexture(tex, nullptr, &access, nullptr, nullptr) == 0 && access == SDL_TEXTUREACCESS_STREAMING;
}

// SDL's software triangle filler divides several times per pixel and goes through its generic pixel
// format code; ours gives the same pixels at a fraction of the cost. It writes into the picture
// directly, so what SDL has queued so far is drawn first.
void SdlRenderer::Impl::fillOwn(SDL_Texture* tex, const SDL_Rect& clip, bool grey) {
    void* texels = nullptr;
    int pitch = 0, w = 0, h = 0;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(tex, &mode);
    if (SDL_QueryTexture(tex, nullptr, nullptr, &w, &h) != 0) return;
    SDL_RenderFlush(renderer);
    if (SDL_LockTexture(tex, nullptr, &texels, &pitch) != 0) return;
    const PixelRows src{static_cast<uint8_t*>(texels), w, h, pitch};
    const PixelRows dst{static_cast<uint8_t*>(surface->pixels), surface->w, surface->h, surface->pitch};
    const std::vector<TileVertex>& v = loose.vertices();
    const FillBlend blend = mode == SDL_BLENDMODE_ADD ? FillBlend::Add : FillBlend::Blend;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3)
        fillTexturedTriangle(dst, clip.x, clip.y, clip.x + clip.w, clip.y + clip.h, src, v[i], v[i + 1], v[i + 2],
                             blend, grey);
    SDL_UnlockTexture(tex);
}

bool SdlRenderer::Impl::asRect(SDL_Texture* tex, const Texture* texture, const uint16_t* a, const uint16_t* b,
                               RectCopy& out) {
    // Exactly four corners, the shared pair a diagonal.
    uint16_t corner[4];
    int count = 0, shared = 0;
    for (const uint16_t* tri : {a, b})
        for (int k = 0; k < 3; ++k) {
            bool seen = false;
            for (int j = 0; j < count; ++j) seen = seen || corner[j] == tri[k];
            if (seen) ++shared;
            else if (count < 4) corner[count++] = tri[k];
            else return false;
        }
    if (count != 4 || shared != 2) return false;
    const SDL_Vertex* v[4] = {&verts[corner[0]], &verts[corner[1]], &verts[corner[2]], &verts[corner[3]]};
    float x0 = v[0]->position.x, x1 = x0, y0 = v[0]->position.y, y1 = y0;
    for (const SDL_Vertex* p : v) {
        x0 = std::min(x0, p->position.x), x1 = std::max(x1, p->position.x);
        y0 = std::min(y0, p->position.y), y1 = std::max(y1, p->position.y);
    }
    if (x1 - x0 <= 0 || y1 - y0 <= 0) return false;
    // Each corner on the rectangle, one colour, and texture u following x alone, v following y alone.
    float uAt[2] = {-1, -1}, vAt[2] = {-1, -1};
    bool hasCorner[2][2] = {{false, false}, {false, false}};
    for (const SDL_Vertex* p : v) {
        const bool left = p->position.x == x0, top = p->position.y == y0;
        if ((!left && p->position.x != x1) || (!top && p->position.y != y1)) return false;
        if (std::memcmp(&p->color, &v[0]->color, sizeof(SDL_Color)) != 0) return false;
        float& u = uAt[left ? 0 : 1];
        float& vv = vAt[top ? 0 : 1];
        if (u >= 0 && u != p->tex_coord.x) return false;
        if (vv >= 0 && vv != p->tex_coord.y) return false;
        u = p->tex_coord.x;
        vv = p->tex_coord.y;
        hasCorner[left][top] = true;
    }
    if (!(hasCorner[0][0] && hasCorner[0][1] && hasCorner[1][0] && hasCorner[1][1])) return false;
    // A copy cut by a clip or the frame's edge is cropped here, source and destination alike, and only
    // when the cropped source stays whole texels (SDL's own cropping of a scaled copy loses small
    // sources); anything else is left to the triangles. Backgrounds wider than the frame land here.
    SDL_Rect bounds{0, 0, outW, outH};
    if (SDL_RenderIsClipEnabled(renderer)) SDL_RenderGetClipRect(renderer, &bounds);
    const float bx0 = static_cast<float>(bounds.x), by0 = static_cast<float>(bounds.y);
    const float bx1 = static_cast<float>(bounds.x + bounds.w), by1 = static_cast<float>(bounds.y + bounds.h);
    if (x1 <= bx0 || x0 >= bx1 || y1 <= by0 || y0 >= by1) return false;
    const float cl = std::max(0.f, bx0 - x0), cr = std::max(0.f, x1 - bx1);
    const float ct = std::max(0.f, by0 - y0), cb = std::max(0.f, y1 - by1);
    out.dst = SDL_FRect{x0 + cl, y0 + ct, (x1 - cr) - (x0 + cl), (y1 - cb) - (y0 + ct)};
    out.color = v[0]->color;
    if (!tex) return true;
    const bool flipX = uAt[0] > uAt[1], flipY = vAt[0] > vAt[1];
    const float tw = static_cast<float>(texture->getPixelsWide()), th = static_cast<float>(texture->getPixelsHigh());
    float sx0 = std::min(uAt[0], uAt[1]) * tw, sx1 = std::max(uAt[0], uAt[1]) * tw;
    float sy0 = std::min(vAt[0], vAt[1]) * th, sy1 = std::max(vAt[0], vAt[1]) * th;
    const float perX = (sx1 - sx0) / (x1 - x0), perY = (sy1 - sy0) / (y1 - y0); // texels per pixel
    sx0 += (flipX ? cr : cl) * perX;
    sx1 -= (flipX ? cl : cr) * perX;
    sy0 += (flipY ? cb : ct) * perY;
    sy1 -= (flipY ? ct : cb) * perY;
    auto whole = [](float f) { return std::abs(f - std::round(f)) < 0.01f; };
    if (!whole(sx0) || !whole(sx1) || !whole(sy0) || !whole(sy1) || sx0 < -0.01f || sy0 < -0.01f || sx1 > tw + 0.01f ||
        sy1 > th + 0.01f || sx1 - sx0 < 0.5f || sy1 - sy0 < 0.5f)
        return false;
    out.src = SDL_Rect{static_cast<int>(std::lround(sx0)), static_cast<int>(std::lround(sy0)),
                       static_cast<int>(std::lround(sx1 - sx0)), static_cast<int>(std::lround(sy1 - sy0))};
    int flip = SDL_FLIP_NONE;
    if (flipX) flip |= SDL_FLIP_HORIZONTAL;
    if (flipY) flip |= SDL_FLIP_VERTICAL;
    out.flip = static_cast<SDL_RendererFlip>(flip);
    return true;
}

void SdlRenderer::Impl::drawRect(SDL_Texture* tex, const RectCopy& r, bool opaque) {
    const SDL_Color c = r.color;
    SDL_BlendMode fillMode = SDL_BLENDMODE_NONE;
    if (!tex && surface && !toScratch && SDL_GetRenderDrawBlendMode(renderer, &fillMode) == 0 &&
        fillMode == SDL_BLENDMODE_BLEND) {
        // SDL blends a rectangle through its generic pixel code (a full-screen fade took 17 ms); same
        // pixels here. Corners are cut to whole pixels as SDL does.
        SDL_RenderFlush(renderer);
        SDL_Rect clip{0, 0, outW, outH};
        if (SDL_RenderIsClipEnabled(renderer)) SDL_RenderGetClipRect(renderer, &clip);
        const PixelRows dst{static_cast<uint8_t*>(surface->pixels), surface->w, surface->h, surface->pitch};
        blendRect(dst, clip.x, clip.y, clip.x + clip.w, clip.y + clip.h, static_cast<int>(r.dst.x),
                  static_cast<int>(r.dst.y), std::max(static_cast<int>(r.dst.w), 1),
                  std::max(static_cast<int>(r.dst.h), 1), c.r, c.g, c.b, c.a);
        return;
    }
    if (!tex) {
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer, &r.dst);
        return;
    }
    // Blending an opaque texel gives the texel itself; a plain copy gets there several times faster.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    const bool plain = opaque && r.flip == SDL_FLIP_NONE && c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255 &&
                       SDL_GetTextureBlendMode(tex, &mode) == 0 && mode == SDL_BLENDMODE_BLEND;
    if (plain) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_RenderCopyExF(renderer, tex, &r.src, &r.dst, 0, nullptr, r.flip);
    if (plain) SDL_SetTextureBlendMode(tex, mode);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
}

SdlRenderer::SdlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlRenderer::~SdlRenderer() = default;

namespace {
bool supportsCustomBlend(SDL_Renderer* r) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!t) return false;
    SDL_BlendMode m = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR,
                                                 SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                                 SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    bool ok = SDL_SetTextureBlendMode(t, m) == 0;
    SDL_DestroyTexture(t);
    return ok;
}
} // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, bool vsync) {
    auto impl = std::make_unique<Impl>();
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    impl->renderer = SDL_CreateRenderer(window, -1, flags);
    if (!impl->renderer) impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) {
        logError("window renderer: SDL cannot make one (%s)", SDL_GetError());
        return nullptr;
    }
    impl->premultipliedPipeline = supportsCustomBlend(impl->renderer);
    SDL_RendererInfo info;
    impl->software = SDL_GetRendererInfo(impl->renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        logError("offscreen renderer: size %dx%d is out of range", width, height);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (impl->surface) impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    if (!impl->renderer) {
        logError("offscreen renderer: SDL cannot make one (%s)", SDL_GetError());
        return nullptr;
    }
    impl->premultipliedPipeline = false;
    impl->software = true;
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

RefPtr<Texture> SdlRenderer::createTextureFromFile(const std::string& fullPath) {
    // Straight from the decoded surface to the texture: a big picture is in memory twice at most, briefly.
    SDL_Surface* rgba = loadRgbaSurface(fullPath);
    if (!rgba) return nullptr;
    if (impl_->premultipliedPipeline) {
        for (int y = 0; y < rgba->h; ++y) {
            uint8_t* row = static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x, row += 4)
                for (int c = 0; c < 3; ++c) row[c] = mul255(row[c], row[3]);
        }
    }
    const int w = rgba->w, h = rgba->h;
    const bool opaque = allOpaque(static_cast<const uint8_t*>(rgba->pixels), w, h, rgba->pitch);
    SDL_Texture* t = impl_->upload(w, h, static_cast<const uint8_t*>(rgba->pixels), fullPath, rgba->pitch);
    SDL_FreeSurface(rgba);
    if (!t) return nullptr;
    // No copy of the pixels is kept: a grey twin reads the file again.
    auto* tex = new SdlTexture(impl_.get(), t, {}, w, h, false, fullPath, opaque);
    RefPtr<Texture> out(tex);
    tex->release(); // RefPtr holds the only reference
    return out;
}

RefPtr<Texture> SdlRenderer::createTextureFromPixels(int width, int height, const uint8_t* rgba, bool premultiplied,
                                                     const std::string& name) {
    if (width <= 0 || height <= 0 || !rgba) {
        logError("%s: no pixels to make a texture from (%dx%d)", name.c_str(), width, height);
        return nullptr;
    }
    std::vector<uint8_t> px(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
    if (impl_->premultipliedPipeline && !premultiplied) premultiply(px);
    if (!impl_->premultipliedPipeline && premultiplied) unpremultiply(px);
    SDL_Texture* t = impl_->upload(width, height, px.data(), name);
    if (!t) return nullptr;
    const bool opaque = allOpaque(px.data(), width, height, width * 4);
    // Offscreen textures are read back in place for their grey twin; only a window's keep a copy.
    if (impl_->surface) std::vector<uint8_t>().swap(px);
    auto* tex = new SdlTexture(impl_.get(), t, std::move(px), width, height, premultiplied, name, opaque);
    RefPtr<Texture> out(tex);
    tex->release(); // RefPtr holds the only reference
    return out;
}

void SdlRenderer::beginFrame(Size designSize, Size pixelSize, Color4F clear) {
    Impl& m = *impl_;
    SDL_GetRendererOutputSize(m.renderer, &m.outW, &m.outH);
    m.scaleX = designSize.width > 0 ? m.outW / designSize.width : 1;
    m.scaleY = designSize.height > 0 ? m.outH / designSize.height : 1;
    m.clips.clear();
    m.applyClip();
    m.drawCalls = m.triangles = 0;
    if (!m.rasterizing) return;
    auto to8 = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m.renderer, to8(clear.r), to8(clear.g), to8(clear.b), to8(clear.a));
    SDL_RenderClear(m.renderer);
}

void SdlRenderer::draw(const DrawCommand& c) {
    Impl& m = *impl_;
    if (m.clippedOut || c.vertexCount <= 0 || c.indexCount <= 0 || !c.vertices || !c.indices) return;
    if (!m.rasterizing) {
        ++m.drawCalls;
        m.triangles += c.indexCount / 3;
        return;
    }
    SDL_Texture* tex = nullptr;
    // Offscreen, our filler greys texels as it reads them, so most grey draws need no grey twin.
    const bool greyLater = c.grey && m.surface && c.blend != BlendMode::Multiply && c.blend != BlendMode::Screen;
    if (c.texture) {
        tex = static_cast<SdlTexture*>(c.texture)->handle(c.grey && !greyLater);
        if (!tex) return;
    }
    m.verts.resize(static_cast<std::size_t>(c.vertexCount));
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int i = 0; i < c.vertexCount; ++i) {
        const Vertex& v = c.vertices[i];
        SDL_Vertex& o = m.verts[static_cast<std::size_t>(i)];
        o.position.x = v.x * m.scaleX;
        o.position.y = m.outH - v.y * m.scaleY;
        o.tex_coord.x = v.u;
        o.tex_coord.y = v.v;
        Color4B col = v.color;
        if (c.grey) col.r = col.g = col.b = luminance(col.r, col.g, col.b);
        if (m.premultipliedPipeline) {
            col.r = mul255(col.r, col.a);
            col.g = mul255(col.g, col.a);
            col.b = mul255(col.b, col.a);
        }
        o.color = SDL_Color{col.r, col.g, col.b, col.a};
        minX = std::min(minX, o.position.x);
        maxX = std::max(maxX, o.position.x);
        minY = std::min(minY, o.position.y);
        maxY = std::max(maxY, o.position.y);
    }
    ++m.drawCalls;
    m.triangles += c.indexCount / 3;

    bool exact = !m.premultipliedPipeline && m.surface &&
                 (c.blend == BlendMode::Multiply || c.blend == BlendMode::Screen) && m.ensureScratch();
    if (exact) {
        SDL_Rect box{static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)), 0, 0};
        box.w = static_cast<int>(std::ceil(maxX)) - box.x + 1;
        box.h = static_cast<int>(std::ceil(maxY)) - box.y + 1;
        SDL_Rect bounds{0, 0, m.outW, m.outH};
        if (!m.clips.empty()) bounds = m.clips.back();
        SDL_Rect clipped;
        if (SDL_IntersectRect(&box, &bounds, &clipped)) m.composite(c, tex, clipped);
        return;
    }
    if (!m.premultipliedPipeline && !m.surface && c.blend == BlendMode::Screen && !m.warnedBlend) {
        m.warnedBlend = true;
        logWarning("window renderer has no custom blend modes: screen is drawn additive");
    }
    SDL_BlendMode mode = m.modeFor(c.blend);
    if (tex) SDL_SetTextureBlendMode(tex, mode);
    else SDL_SetRenderDrawBlendMode(m.renderer, mode);
    m.geometry(tex, c.texture, c.indices, c.indexCount, greyLater && tex);
}

void SdlRenderer::pushClip(const Rect& r) {
    Impl& m = *impl_;
    int x0 = static_cast<int>(std::lround(r.getMinX() * m.scaleX));
    int x1 = static_cast<int>(std::lround(r.getMaxX() * m.scaleX));
    int y0 = static_cast<int>(std::lround(m.outH - r.getMaxY() * m.scaleY));
    int y1 = static_cast<int>(std::lround(m.outH - r.getMinY() * m.scaleY));
    SDL_Rect pr{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (!m.clips.empty()) {
        SDL_Rect out;
        if (!SDL_IntersectRect(&pr, &m.clips.back(), &out)) out = SDL_Rect{0, 0, 0, 0};
        pr = out;
    }
    m.clips.push_back(pr);
    m.applyClip();
}

void SdlRenderer::popClip() {
    Impl& m = *impl_;
    if (!m.clips.empty()) m.clips.pop_back();
    m.applyClip();
}

void SdlRenderer::endFrame() {
    if (impl_->rasterizing) SDL_RenderPresent(impl_->renderer);
}

void SdlRenderer::setRasterizing(bool on) { impl_->rasterizing = on; }
bool SdlRenderer::isRasterizing() const { return impl_->rasterizing; }

Image SdlRenderer::readPixels() {
    Impl& m = *impl_;
    Image img(m.outW, m.outH);
    if (img.isEmpty()) return img;
    SDL_RenderFlush(m.renderer);
    if (m.surface) {
        for (int y = 0; y < m.outH; ++y)
            std::copy_n(static_cast<uint8_t*>(m.surface->pixels) + y * m.surface->pitch, m.outW * 4, img.at(0, y));
    } else if (SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.pixels().data(), m.outW * 4) !=
               0) {
        logError("screenshot: cannot read the window's pixels (%s)", SDL_GetError());
        return Image();
    }
    if (m.premultipliedPipeline) unpremultiply(img.pixels());
    return img;
}

bool SdlRenderer::saveScreenshot(const std::string& path) {
    Image img = readPixels();
    if (img.isEmpty()) {
        logError("%s: no frame has been drawn yet", path.c_str());
        return false;
    }
    return img.savePng(path);
}

bool SdlRenderer::isOffscreen() const { return impl_->surface != nullptr; }
bool SdlRenderer::usesPremultipliedPipeline() const { return impl_->premultipliedPipeline; }
int SdlRenderer::getDrawCalls() const { return impl_->drawCalls; }
int SdlRenderer::getTriangles() const { return impl_->triangles; }

} // namespace stage
