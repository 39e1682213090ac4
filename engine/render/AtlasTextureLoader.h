#pragma once

#include "engine/render/Texture.h"

#include "spine/TextureLoader.h"

#include <string>

namespace stage {

class Renderer;

/// Gives atlas pages their pictures through the texture cache. A page's rendererObject is a small
/// record of the picture's path, looked up in the texture cache whenever the page is drawn, so atlases
/// loaded before the renderer exists (or under another renderer) draw with the current one.
/// Pages marked premultiplied are uploaded as premultiplied textures.
class AtlasTextureLoader : public spine::TextureLoader {
  public:
    /// The loader the skeleton data cache uses; lives for the process.
    static AtlasTextureLoader* getInstance();

    void load(spine::AtlasPage& page, const std::string& path) override;
    void unload(void* rendererObject) override;

    /// The texture of a page's rendererObject for the texture cache's current renderer, loading it
    /// on first use. Null without a renderer, for a null object or a picture that cannot be loaded.
    static Texture* textureFor(void* rendererObject);
    /// Whether `path` is the picture of a page of some atlas still loaded (the texture cache keeps
    /// those, since pages are looked up by name on every draw rather than held).
    static bool isPageInUse(const std::string& path);
};

} // namespace stage
