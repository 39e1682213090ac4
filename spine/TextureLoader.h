#pragma once

#include <string>

namespace spine {

struct AtlasPage;

/// Implemented by the engine: loads a page's image and stores its handle in page.rendererObject (and may
/// fill page.width/height when the atlas lacks them). Failures are the loader's to report; a page without a
/// texture still parses and renders with a null handle.
class TextureLoader {
  public:
    virtual ~TextureLoader() = default;
    virtual void load(AtlasPage& page, const std::string& path) = 0;
    /// Called once per page with its rendererObject when the atlas is destroyed.
    virtual void unload(void* rendererObject) = 0;
};

} // namespace spine
