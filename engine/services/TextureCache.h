#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"

#include <map>
#include <string>

namespace stage {

class Renderer;

/// Textures by content name, process-wide, made by the renderer set on it. Main thread only.
///
/// Without a renderer (headless logic tests) nothing is loaded: `addImage` returns null without
/// logging, and sprites keep their path with size unknown. A file that fails to load is logged once
/// and gives null on every later call until `removeTextureForKey` or a new renderer.
class TextureCache {
public:
    static TextureCache* getInstance();

    /// The renderer that makes textures; not owned (the host keeps it alive while set). Changing it drops
    /// every cached texture (they belong to the old renderer); null turns loading off.
    void setRenderer(Renderer* renderer);
    Renderer* getRenderer() const { return renderer_; }

    /// The texture of a file (content name or full path), loaded on first use. Null without a renderer,
    /// for a missing file or when the renderer cannot load it.
    Texture* addImage(const std::string& path);
    /// The cached texture or null; never loads.
    Texture* getTextureForKey(const std::string& path) const;
    /// Registers a texture made elsewhere under a key (retained).
    void addTexture(Texture* texture, const std::string& key);

    void removeTextureForKey(const std::string& path);
    void removeAllTextures();
    std::size_t size() const { return textures_.size(); }

private:
    Renderer* renderer_ = nullptr;
    std::map<std::string, RefPtr<Texture>> textures_;
    std::map<std::string, bool> failed_;
};

} // namespace stage
