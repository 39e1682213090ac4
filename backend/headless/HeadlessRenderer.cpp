/*
 * Turns renderer calls into lists that can be queried. Between `beginFrame` and `endFrame`, each
 * usable draw command is reduced to a `Draw` and appended to the open frame's list, while the clip
 * stack is tracked for its depth and balance. `endFrame` makes that list the last completed frame.
 * Textures carry a size and a path or name but no pixels, so a recorded draw can name its picture.
 */
#include "backend/headless/HeadlessRenderer.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace stage {

namespace {

class HeadlessTexture : public Texture {
  public:
    HeadlessTexture(int w, int h, bool premultiplied, std::string path)
        : Texture(w, h, premultiplied, std::move(path)) {}
};

// Shifting makes the result independent of the host's byte order: 00 00 02 80 gives 2 × 256 + 128
// = 640.
uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

} // namespace

RefPtr<Texture> HeadlessRenderer::createTextureFromFile(const std::string& fullPath) {
    // Only the size matters without a display: read the PNG signature and header chunk.
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        logError("HeadlessRenderer: cannot open picture \"%s\"", fullPath.c_str());
        return nullptr;
    }
    // 24 bytes reach just past the size: 8 of signature, 4 of chunk length, 4 of chunk type, then
    // the width at 16 and the height at 20.
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (in.gcount() < 24 || std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) {
        logError("HeadlessRenderer: \"%s\" is not a PNG picture", fullPath.c_str());
        return nullptr;
    }
    uint32_t w = bigEndian32(head + 16), h = bigEndian32(head + 20);
    // The upper bound also keeps both values within `int` for the casts below.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) {
        logError("HeadlessRenderer: \"%s\" has an unusable size %ux%u", fullPath.c_str(), w, h);
        return nullptr;
    }
    return RefPtr<Texture>::adopt(new HeadlessTexture(static_cast<int>(w), static_cast<int>(h), false, fullPath));
}

RefPtr<Texture> HeadlessRenderer::createTextureFromPixels(int width, int height, const uint8_t* rgba,
                                                          bool premultiplied, const std::string& name) {
    if (width <= 0 || height <= 0 || !rgba) {
        logError("HeadlessRenderer: texture \"%s\" needs pixels and a positive size (got %dx%d)", name.c_str(), width,
                 height);
        return nullptr;
    }
    return RefPtr<Texture>::adopt(new HeadlessTexture(width, height, premultiplied, name));
}

void HeadlessRenderer::beginFrame(Size designSize, Size, Color4F clear) {
    design_ = designSize;
    clear_ = clear;
    current_.clear();
    clips_.clear();
    frameOpen_ = true;
}

void HeadlessRenderer::draw(const DrawCommand& command) {
    // An empty command leaves no record; vertex 0 is read below, so at least one must exist.
    if (command.vertexCount <= 0 || !command.vertices) return;
    Draw d;
    d.node = command.node;
    if (command.texture) d.picture = command.texture->getPath();
    d.transform = command.transform;
    d.opacity = command.opacity;
    d.color = command.vertices[0].color;
    // Starting from vertex 0 rather than zero keeps the origin out of the bounds: x values 5 and 9
    // give a left edge of 5 and a width of 4.
    float minX = command.vertices[0].x, maxX = minX, minY = command.vertices[0].y, maxY = minY;
    for (int i = 1; i < command.vertexCount; ++i) {
        minX = std::min(minX, command.vertices[i].x);
        maxX = std::max(maxX, command.vertices[i].x);
        minY = std::min(minY, command.vertices[i].y);
        maxY = std::max(maxY, command.vertices[i].y);
    }
    d.bounds = Rect(minX, minY, maxX - minX, maxY - minY);
    d.vertexCount = command.vertexCount;
    d.clipDepth = static_cast<int>(clips_.size());
    d.blend = command.blend;
    d.grey = command.grey;
    current_.push_back(std::move(d));
}

void HeadlessRenderer::pushClip(const Rect& worldRect) { clips_.push_back(worldRect); }

void HeadlessRenderer::popClip() {
    if (clips_.empty()) ++clipErrors_;
    else clips_.pop_back();
}

void HeadlessRenderer::endFrame() {
    // Leftover clips count as one error per frame, however many there are.
    if (!clips_.empty()) ++clipErrors_;
    clips_.clear();
    // The swap hands over the finished list without copying its draws.
    last_.swap(current_);
    current_.clear();
    frameOpen_ = false;
    ++frames_;
}

std::vector<HeadlessRenderer::Draw> HeadlessRenderer::drawsOf(const Node* node) const {
    std::vector<Draw> out;
    for (const Draw& d : draws())
        if (d.node == node) out.push_back(d);
    return out;
}

} // namespace stage
