#include "engine/render/SkeletonDrawer.h"

#include "engine/base/Log.h"
#include "engine/render/AtlasTextureLoader.h"
#include "engine/render/Image.h"
#include "engine/services/TextureCache.h"

#include "spine/Log.h"
#include "spine/Skeleton.h"

#include <algorithm>

namespace stage {

namespace {

// The runtime's warnings and errors join the engine's log (and so its sink) wherever skeletons are drawn.
const bool runtimeLogRouted = [] {
    spine::setLogSink([](spine::LogLevel level, const std::string& line) {
        logLine(level == spine::LogLevel::Warning ? LogLevel::Warning : LogLevel::Error, line);
    });
    return true;
}();

uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

} // namespace

BlendMode SkeletonDrawer::blendFor(spine::BlendMode mode) {
    switch (mode) {
    case spine::BlendMode::Additive:
        return BlendMode::Additive;
    case spine::BlendMode::Multiply:
        return BlendMode::Multiply;
    case spine::BlendMode::Screen:
        return BlendMode::Screen;
    case spine::BlendMode::Normal:
        break;
    }
    return BlendMode::Normal;
}

Texture* SkeletonDrawer::invertedTwin(Renderer& renderer, Texture* texture) {
    // Kept in the texture cache beside the page, so every skeleton shares it and a new renderer drops it.
    TextureCache* cache = TextureCache::getInstance();
    // The key is built in a kept buffer: this runs for every dark batch of every frame.
    twinKey_.assign(texture->getPath());
    twinKey_ += " (dark)";
    const std::string& key = twinKey_;
    if (Texture* known = cache->getTextureForKey(key)) return known;
    if (failedTwins_.count(key)) return nullptr;
    Image image;
    RefPtr<Texture> twin;
    if (image.loadPngFile(texture->getPath())) {
        // rgb → alpha − rgb (premultiplied) or 1 − rgb (straight): the share of dark colour per texel.
        std::vector<uint8_t>& px = image.pixels();
        const bool pma = texture->hasPremultipliedAlpha();
        for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
            const uint8_t full = pma ? px[i + 3] : 255;
            for (int k = 0; k < 3; ++k) px[i + k] = static_cast<uint8_t>(full - std::min(full, px[i + k]));
        }
        twin = renderer.createTextureFromPixels(image.getWidth(), image.getHeight(), px.data(), pma, key);
    }
    if (!twin) {
        failedTwins_.insert(key);
        return nullptr;
    }
    cache->addTexture(twin.get(), key);
    return twin.get();
}

void SkeletonDrawer::draw(Renderer& renderer, const spine::Skeleton& skeleton, const TriangleBatch::Look& look) {
    if (look.tint.a == 0) return;
    const std::vector<spine::DrawBatch>& batches = batcher_.render(skeleton);
    const AffineTransform& m = look.toWorld;
    const bool plainTint = look.tint == Color4B::WHITE;
    for (const spine::DrawBatch& batch : batches) {
        const std::size_t n = batch.vertexCount();
        if (n == 0 || batch.indices.empty()) continue;
        Texture* texture = AtlasTextureLoader::textureFor(batch.texture);
        // A page whose picture cannot be loaded (already logged) shows nothing, as a sprite would. Without
        // a renderer to load with (logic tests) the triangles still go out untextured.
        if (!texture && batch.texture && TextureCache::getInstance()->getRenderer()) continue;
        // Straight into world points with the tint applied. Colours come in runs (one per slot), so each
        // is converted once per run.
        vertices_.resize(n);
        const bool hasDark = batch.darkColors.size() == 4 * n;
        bool anyDark = false;
        const float* positions = batch.positions.data();
        const float* uvs = batch.uvs.data();
        const float* colors = batch.colors.data();
        float last[4] = {-1, -1, -1, -1};
        Color4B color;
        for (std::size_t i = 0; i < n; ++i) {
            Vertex& v = vertices_[i];
            const float x = positions[2 * i], y = positions[2 * i + 1];
            v.x = m.a * x + m.c * y + m.tx;
            v.y = m.b * x + m.d * y + m.ty;
            v.u = uvs[2 * i];
            v.v = uvs[2 * i + 1];
            const float* c = colors + 4 * i;
            if (c[0] != last[0] || c[1] != last[1] || c[2] != last[2] || c[3] != last[3]) {
                std::copy(c, c + 4, last);
                // The renderer takes straight colours and handles premultiplied pages itself.
                const float unmul = batch.pma && c[3] > 0 ? 1.f / c[3] : 1.f;
                color = Color4B(toByte(c[0] * unmul), toByte(c[1] * unmul), toByte(c[2] * unmul), toByte(c[3]));
                if (!plainTint) color = TriangleBatch::tinted(color, look.tint);
            }
            v.color = color;
            if (hasDark) {
                const float* d = &batch.darkColors[4 * i];
                anyDark = anyDark || d[0] > 0 || d[1] > 0 || d[2] > 0;
            }
        }
        TriangleBatch::Look l = look;
        l.texture = texture;
        l.blend = blendFor(batch.blendMode);
        const int count = static_cast<int>(n);
        const int indexCount = static_cast<int>(batch.indices.size());
        TriangleBatch::submitInWorld(renderer, l, vertices_.data(), count, batch.indices.data(), indexCount);

        if (!anyDark || !texture || l.blend != BlendMode::Normal) continue;
        Texture* twin = invertedTwin(renderer, texture);
        if (!twin) continue;
        darkVertices_ = vertices_;
        // Dark colours come straight even from premultiplied pages; the light alpha fades them too.
        for (std::size_t i = 0; i < n; ++i) {
            const float* d = &batch.darkColors[4 * i];
            Color4B& c = darkVertices_[i].color;
            Color4B dark(toByte(d[0]), toByte(d[1]), toByte(d[2]), 255);
            if (!plainTint) dark = TriangleBatch::tinted(dark, look.tint);
            c = Color4B(dark.r, dark.g, dark.b, c.a);
        }
        l.texture = twin;
        l.blend = BlendMode::Additive;
        TriangleBatch::submitInWorld(renderer, l, darkVertices_.data(), count, batch.indices.data(), indexCount);
    }
}

} // namespace stage
