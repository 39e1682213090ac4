// Our textured triangle filler against SDL's own software renderer: the same triangles on the same
// picture must come out pixel for pixel the same, blended or added, with and without vertex colours,
// inside a clip and hanging off the edges, and read in grey (against SDL drawing a grey copy).
#include "backend/sdl/TriangleFill.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using stage::FillBlend;
using stage::PixelRows;
using stage::TileVertex;

// Draws random triangles and rectangles twice from one seeded generator, once through SDL's
// software renderer into a surface and once through fillTexturedTriangle or blendRect into a byte
// vector, then compares the bytes. Both pictures start from the same noise and take the shapes in
// the same order, since each blend builds on what the last one left. A mistake in one shape can
// therefore show up again under later ones. The generator's call order fixes the test data, so an
// added or removed rng() call changes every case after it.
constexpr int kW = 160, kH = 120;

// Byte 3 of each 4-byte texel is its alpha. Of every four texels the first gets alpha 255 and the
// second 0, so both ends of the blend turn up often instead of once in 256 random values.
std::vector<uint8_t> noise(int w, int h, std::mt19937& rng) {
    std::vector<uint8_t> px(static_cast<std::size_t>(w * h * 4));
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(rng());
    for (std::size_t i = 3; i < px.size(); i += 16) px[i] = 255; // some opaque texels
    for (std::size_t i = 7; i < px.size(); i += 16) px[i] = 0;   // some clear ones
    return px;
}

TEST(TriangleFill, MatchesSdlsSoftwareRendererPixelForPixel) {
    std::mt19937 rng(7);
    // Positions reach 30 pixels past the picture on either side, so some triangles hang over its
    // edges.
    std::uniform_real_distribution<float> pos(-30.f, kW + 30.f), unit(0.f, 1.f);
    const int texW = 37, texH = 23;
    const std::vector<uint8_t> texels = noise(texW, texH, rng);
    std::vector<uint8_t> greyTexels = texels;
    // The weights 77, 150 and 29 add up to 256, so white stays 255, and the 128 rounds to nearest.
    // Texel (200, 100, 50) gives (15400 + 15000 + 1450 + 128) >> 8 = 124. Alpha is left alone.
    for (std::size_t i = 0; i + 3 < greyTexels.size(); i += 4)
        greyTexels[i] = greyTexels[i + 1] = greyTexels[i + 2] = static_cast<uint8_t>(
            (texels[i] * 77u + texels[i + 1] * 150u + texels[i + 2] * 29u + 128u) >> 8);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const std::vector<uint8_t> start = noise(kW, kH, rng);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_TRUE(surface);
        // Rows are copied one at a time because SDL may pad a surface row, making pitch larger
        // than kW * 4.
        for (int y = 0; y < kH; ++y)
            std::memcpy(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch, &start[y * kW * 4], kW * 4);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_TRUE(sdl);
        SDL_Texture* tex = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texW, texH);
        ASSERT_TRUE(tex);
        // Every fourth round is grey, every third adds and every second is clipped, so the mix
        // repeats after 12 rounds. Round 11 is all three at once; a grey round is odd and so
        // always clipped.
        const bool grey = round % 4 == 3;
        SDL_UpdateTexture(tex, nullptr, (grey ? greyTexels : texels).data(), texW * 4);
        const bool add = round % 3 == 2;
        SDL_SetTextureBlendMode(tex, add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        // The clip can reach past the picture: x 39 with width 149 ends at 188, beyond 160. The
        // filler gets that box uncut.
        SDL_Rect clip{static_cast<int>(rng() % 40), static_cast<int>(rng() % 30), 60 + static_cast<int>(rng() % 90),
                      50 + static_cast<int>(rng() % 60)};
        const bool clipped = round % 2 == 1;
        if (clipped) SDL_RenderSetClipRect(sdl, &clip);

        std::vector<uint8_t> ours = start;
        const PixelRows dst{ours.data(), kW, kH, kW * 4};
        // PixelRows takes a mutable pointer but texels is const, so the filler may only read
        // through src.
        const PixelRows src{const_cast<uint8_t*>(texels.data()), texW, texH, texW * 4};
        for (int t = 0; t < 12; ++t) {
            TileVertex v[3];
            SDL_Vertex s[3];
            // Triangles 0, 4 and 8 are plain white, 2, 6 and 10 carry one random colour, and the
            // odd ones have a colour per corner.
            const bool oneColour = t % 2 == 0;
            for (int k = 0; k < 3; ++k) {
                // Scaled by 120/160, the y range becomes -22.5 to 142.5.
                v[k].x = pos(rng), v[k].y = pos(rng) * kH / kW;
                v[k].u = unit(rng), v[k].v = unit(rng);
                const uint8_t r = static_cast<uint8_t>(rng()), g = static_cast<uint8_t>(rng()),
                              b = static_cast<uint8_t>(rng()), a = static_cast<uint8_t>(rng());
                if (oneColour && k > 0) {
                    v[k].r = v[0].r, v[k].g = v[0].g, v[k].b = v[0].b, v[k].a = v[0].a;
                } else if (t % 4 == 0) {
                    v[k].r = v[k].g = v[k].b = v[k].a = 255;
                } else {
                    v[k].r = r, v[k].g = g, v[k].b = b, v[k].a = a;
                }
                s[k] = SDL_Vertex{{v[k].x, v[k].y}, {v[k].r, v[k].g, v[k].b, v[k].a}, {v[k].u, v[k].v}};
            }
            SDL_RenderGeometry(sdl, tex, s, 3, nullptr, 0);
            const SDL_Rect box = clipped ? clip : SDL_Rect{0, 0, kW, kH};
            stage::fillTexturedTriangle(dst, box.x, box.y, box.x + box.w, box.y + box.h, src, v[0], v[1], v[2],
                                        add ? FillBlend::Add : FillBlend::Blend, grey);
        }
        // SDL queues draw calls, so the surface is complete only after the flush.
        SDL_RenderFlush(sdl);
        int differ = 0, drawn = 0;
        for (int y = 0; y < kH; ++y) {
            const uint8_t* a = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
            const uint8_t* b = &ours[static_cast<std::size_t>(y * kW * 4)];
            for (int x = 0; x < kW * 4; ++x) {
                differ += a[x] != b[x];
                // Counts bytes SDL changed. Without it, two untouched pictures would pass as
                // equal.
                drawn += a[x] != start[static_cast<std::size_t>(y * kW * 4 + x)];
            }
        }
        EXPECT_GT(drawn, 500) << "the triangles cover a good part of the picture";
        EXPECT_EQ(differ, 0) << (add ? "added" : "blended") << (clipped ? ", clipped" : "") << (grey ? ", grey" : "");
        SDL_DestroyTexture(tex);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
}

TEST(TriangleFill, BlendedRectanglesMatchSdl) {
    std::mt19937 rng(11);
    const std::vector<uint8_t> start = noise(kW, kH, rng);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(surface);
    for (int y = 0; y < kH; ++y)
        std::memcpy(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch, &start[y * kW * 4], kW * 4);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(sdl);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    const SDL_Rect clip{10, 5, 120, 100};
    SDL_RenderSetClipRect(sdl, &clip);
    std::vector<uint8_t> ours = start;
    const PixelRows dst{ours.data(), kW, kH, kW * 4};
    for (int i = 0; i < 20; ++i) {
        // Rectangles start up to 20 left of and 15 above the picture, may run past the clip, and
        // can have zero width or height.
        const int x = static_cast<int>(rng() % 200) - 20, y = static_cast<int>(rng() % 150) - 15;
        const int w = static_cast<int>(rng() % 120), h = static_cast<int>(rng() % 90);
        const uint8_t r = static_cast<uint8_t>(rng()), g = static_cast<uint8_t>(rng()), b = static_cast<uint8_t>(rng()),
                      a = static_cast<uint8_t>(i % 5 == 0 ? 255 : rng());
        SDL_SetRenderDrawColor(sdl, r, g, b, a);
        const SDL_Rect rect{x, y, w, h};
        SDL_RenderFillRect(sdl, &rect);
        stage::blendRect(dst, clip.x, clip.y, clip.x + clip.w, clip.y + clip.h, x, y, w, h, r, g, b, a);
    }
    SDL_RenderFlush(sdl);
    int differ = 0;
    for (int y = 0; y < kH; ++y)
        differ += std::memcmp(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch,
                              &ours[static_cast<std::size_t>(y * kW * 4)], kW * 4) != 0;
    EXPECT_EQ(differ, 0) << "rows that differ";
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

} // namespace
