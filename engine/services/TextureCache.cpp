/*
 * Maps path strings to textures created by the current renderer, and keeps a second map of paths
 * that failed. addImage consults both before it resolves the path and asks the renderer. The key
 * is the string as passed in, so a content name and the full path of the same file are separate
 * entries.
 */
#include "engine/services/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/services/FileUtils.h"

namespace stage {

TextureCache* TextureCache::getInstance() {
    static TextureCache instance;
    return &instance;
}

void TextureCache::setRenderer(Renderer* renderer) {
    if (renderer == renderer_) return;
    textures_.clear();
    failed_.clear();
    renderer_ = renderer;
}

Texture* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second.get();
    // Having no renderer isn't recorded as a failure, so the same path can load once one is set.
    if (!renderer_ || failed_.count(path)) return nullptr;
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) {
        logError("texture \"%s\": no such file in the search paths", path.c_str());
        failed_[path] = true;
        return nullptr;
    }
    RefPtr<Texture> tex = renderer_->createTextureFromFile(full);
    if (!tex) {
        // The renderer has logged why.
        failed_[path] = true;
        return nullptr;
    }
    textures_[path] = tex;
    return tex.get();
}

Texture* TextureCache::getTextureForKey(const std::string& path) const {
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::addTexture(Texture* texture, const std::string& key) {
    if (!texture || key.empty()) return;
    textures_[key] = texture;
    // Without this, the old failure would block loading from the file after the registered texture
    // is dropped.
    failed_.erase(key);
}

void TextureCache::removeTextureForKey(const std::string& path) {
    textures_.erase(path);
    failed_.erase(path);
}

std::size_t TextureCache::removeUnusedTextures(const std::function<bool(const std::string& key)>& keep) {
    std::size_t dropped = 0;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the cache's own reference; keep is asked only about such textures.
        if (it->second->getReferenceCount() == 1 && !(keep && keep(it->first))) {
            it = textures_.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

std::size_t TextureCache::pixelBytes() const {
    std::size_t bytes = 0;
    // A 64x32 texture adds 8192 bytes, and one registered under two keys is counted twice.
    // Widening before the multiplication avoids int overflow.
    for (const auto& [key, t] : textures_)
        bytes += static_cast<std::size_t>(t->getPixelsWide()) * static_cast<std::size_t>(t->getPixelsHigh()) * 4;
    return bytes;
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    failed_.clear();
}

} // namespace stage
