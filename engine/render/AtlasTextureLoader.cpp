#include "engine/render/AtlasTextureLoader.h"

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/services/TextureCache.h"

#include "spine/AtlasPage.h"

#include <cstdio>
#include <map>

namespace stage {

namespace {

struct PageTexture {
    std::string path;
    bool premultiplied = false;
    Renderer* failedWith = nullptr; // the renderer that could not load it (premultiplied pages)
};

// Pictures of the pages of loaded atlases, with how many pages name each.
std::map<std::string, int>& livePages() {
    static auto* pages = new std::map<std::string, int>; // outlives atlases freed at exit
    return *pages;
}

// Width and height from a PNG's IHDR chunk, for atlases that leave the page size out.
bool pngSize(const std::string& path, int& w, int& h) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char head[24];
    const bool ok = std::fread(head, 1, sizeof head, f) == sizeof head;
    std::fclose(f);
    if (!ok || std::string(reinterpret_cast<char*>(head) + 12, 4) != "IHDR") return false;
    auto be32 = [&](int at) {
        return static_cast<int>((unsigned(head[at]) << 24) | (unsigned(head[at + 1]) << 16) |
                                (unsigned(head[at + 2]) << 8) | unsigned(head[at + 3]));
    };
    w = be32(16);
    h = be32(20);
    return w > 0 && h > 0;
}

} // namespace

AtlasTextureLoader* AtlasTextureLoader::getInstance() {
    // Never destroyed: atlases held by other process-wide objects unload through it at exit.
    static auto* loader = new AtlasTextureLoader;
    return loader;
}

void AtlasTextureLoader::load(spine::AtlasPage& page, const std::string& path) {
    auto* record = new PageTexture;
    record->path = path;
    record->premultiplied = page.pma;
    page.rendererObject = record;
    ++livePages()[path];
    if ((page.width == 0 || page.height == 0) && !pngSize(path, page.width, page.height))
        logError("atlas page '%s': no size in the atlas and the picture's size cannot be read", path.c_str());
}

void AtlasTextureLoader::unload(void* rendererObject) {
    auto* record = static_cast<PageTexture*>(rendererObject);
    if (!record) return;
    auto it = livePages().find(record->path);
    if (it != livePages().end() && --it->second <= 0) livePages().erase(it);
    delete record;
}

bool AtlasTextureLoader::isPageInUse(const std::string& path) { return livePages().count(path) != 0; }

Texture* AtlasTextureLoader::textureFor(void* rendererObject) {
    auto* record = static_cast<PageTexture*>(rendererObject);
    if (!record) return nullptr;
    // The texture cache owns the page textures and drops them when the renderer changes, so asking it
    // each time never hands out a texture of a renderer that is gone (even one at the same address).
    TextureCache* cache = TextureCache::getInstance();
    Renderer* renderer = cache->getRenderer();
    if (!renderer) return nullptr;
    if (!record->premultiplied) return cache->addImage(record->path);
    if (Texture* known = cache->getTextureForKey(record->path)) return known;
    if (record->failedWith == renderer) return nullptr;
    // The file's pixels are stored premultiplied: upload them as they are.
    Image image;
    RefPtr<Texture> texture;
    if (image.loadPngFile(record->path))
        texture = renderer->createTextureFromPixels(image.getWidth(), image.getHeight(), image.pixels().data(), true,
                                                    record->path);
    if (!texture) {
        record->failedWith = renderer;
        return nullptr;
    }
    cache->addTexture(texture.get(), record->path);
    return texture.get();
}

} // namespace stage
