#pragma once

#include "spine/AtlasPage.h"
#include "spine/AtlasRegion.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace spine {

class TextureLoader;

/// A parsed texture atlas (4.x "bounds/offsets" lines and legacy 3.x "xy/size/orig/offset" lines).
/// Owns its pages and regions; pointers to them stay valid for the atlas's lifetime.
class Atlas {
  public:
    /// Reads and parses a file. Page textures are resolved against the file's folder and handed to
    /// `textureLoader` (may be null: no textures). Returns null and sets `error` (naming the file, line and
    /// reason) for a missing or malformed file.
    static std::unique_ptr<Atlas> loadFile(const std::string& path, TextureLoader* textureLoader, std::string* error);
    /// Parses atlas text. `dir` is the folder page names are relative to; `fileName` appears in errors.
    static std::unique_ptr<Atlas> parse(std::string_view text, const std::string& dir, TextureLoader* textureLoader,
                                        std::string* error, const std::string& fileName = "atlas");

    Atlas() = default;
    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    const std::vector<std::unique_ptr<AtlasPage>>& pages() const { return pages_; }
    const std::vector<std::unique_ptr<AtlasRegion>>& regions() const { return regions_; }
    /// First region with this name (any index), or null.
    AtlasRegion* findRegion(std::string_view name) const;
    /// Region with this name and sequence index, or null.
    AtlasRegion* findRegion(std::string_view name, int index) const;

  private:
    std::vector<std::unique_ptr<AtlasPage>> pages_;
    std::vector<std::unique_ptr<AtlasRegion>> regions_;
    TextureLoader* textureLoader_ = nullptr;
};

} // namespace spine
