#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>

namespace stage {

class Renderer;

/// Textures by content name, process-wide, made by the renderer set on it. Main thread only.
///
/// Without a renderer (headless logic tests) nothing is loaded: `addImage` returns null without
/// logging, and sprites keep their path with size unknown. A file that fails to load is logged once
/// and gives null on every later call until `removeTextureForKey` or a new renderer.
///
/// What it keeps and for how long: every texture it loaded or was given, until `removeUnusedTextures`
/// finds that nothing outside the cache holds it. The director has that done once the scene it replaced
/// is gone, so a texture lives while some running node (sprite, frame, particle system, nine-slice)
/// holds it, or while the caller's `keep` says so (the pages of atlases in use, which skeletons look up
/// by name on every draw). Remembered failures are never dropped by that step.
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
    /// Drops the textures that nothing but the cache holds and that `keep(key)` (when given) does not
    /// want kept. Returns how many it dropped.
    std::size_t removeUnusedTextures(const std::function<bool(const std::string& key)>& keep = nullptr);
    std::size_t size() const { return textures_.size(); }
    /// Pixels of every cached texture times four bytes: what their decoded pictures take.
    std::size_t pixelBytes() const;

  private:
    Renderer* renderer_ = nullptr;
    std::map<std::string, RefPtr<Texture>> textures_;
    std::map<std::string, bool> failed_;
};

} // namespace stage
