#pragma once

#include "engine/base/RefPtr.h"
#include "engine/services/SpriteFrame.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace stage {

/// One packed region of a texture atlas, as an atlas reader gives it (pixels, top-left origin).
/// `width`/`height` are the region's unrotated size; `offsetX`/`offsetY` are the trim offsets from the
/// bottom-left of the untrimmed picture (the atlas convention); `originalWidth`/`originalHeight` the
/// untrimmed size (0 = same as width/height).
struct AtlasRegionDesc {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    bool rotated = false;
    float offsetX = 0, offsetY = 0;
    int originalWidth = 0, originalHeight = 0;
};

/// Sprite frames by name, process-wide. The cache retains its frames. Main thread only.
///
/// What it keeps and for how long: every frame until it is removed by name, by texture or all at once
/// (frames are small). The picture behind a frame is another matter: `releaseUnusedTextures` lets go of
/// the pictures of frames that only the cache holds, and such a frame loads its picture again on its
/// next use. The director has that done once the scene it replaced is gone.
class SpriteFrameCache {
  public:
    static SpriteFrameCache* getInstance();

    /// Adds or replaces the frame under `name` (retained).
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// One frame per region of `texturePath` (content name or full path), in order; a later region with
    /// an existing name replaces it. The atlas offsets are turned into SpriteFrame's centre offsets.
    void addSpriteFramesFromAtlasRegions(const std::vector<AtlasRegionDesc>& regions, const std::string& texturePath);
    /// Reads a sprite-sheet property list (a "frames" dictionary with "frame"/"textureRect",
    /// "rotated"/"textureRotated", "offset"/"spriteOffset", "sourceSize"/"spriteSourceSize" in "{x,y}"
    /// text; the texture from metadata "textureFileName"/"realTextureFileName", else the plist name
    /// with ".png"). Logs and adds nothing on a bad file. Returns the number of frames added.
    int addSpriteFramesWithFile(const std::string& plistPath);

    /// The frame, or null (logged once per name) when there is none.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }
    std::size_t size() const { return frames_.size(); }

    void removeSpriteFrameByName(const std::string& name);
    /// Removes every frame.
    void removeSpriteFrames();
    /// Removes the frames whose texture path is `texturePath` (content name or full path, as added).
    void removeSpriteFramesFromTexture(const std::string& texturePath);
    /// Frames that nothing but the cache holds let go of the pictures they loaded (see SpriteFrame).
    void releaseUnusedTextures();

  private:
    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::set<std::string> reportedMissing_;
};

} // namespace stage
