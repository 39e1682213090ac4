#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"

#include <string>

namespace stage {
class Action;
class Node;
} // namespace stage

/// The level catalogue and the layout frame. The catalogue is "res/GameData.plist": a dictionary
/// "Building<b>" → "Level<l>" → {"Pet", "Tools", "HappySound", "Vehicle"} (all strings), read once
/// on first use and never written. A missing or damaged file gives an empty catalogue (logged by
/// the file utilities); a lookup of an absent building or level gives an empty dictionary and logs
/// the key, once per run and key however often it is asked for.
class GameData : public stage::Ref {
  public:
    /// The singleton, made and loaded on first use; never destroyed.
    static GameData* getInstance();
    ~GameData() override;

    /// Loads the catalogue through FileUtils' search paths and sets `designSize`. Always true.
    bool init();

    /// A copy of "Building<building>"; empty when absent.
    stage::ValueMap getBuilding(int building) const;
    /// A copy of "Building<building>" → "Level<level>"; empty when absent.
    stage::ValueMap getLevelFromBuilding(int building, int level) const;
    /// A skeleton node of the level's vehicle, "res/Animations/<Vehicle>.json" + ".atlas" at scale 1
    /// (autoreleased, made through SkeletonLoader); null, logged, when the level has no vehicle or the
    /// files do not load.
    stage::Node* createVehicleOfLevel(int building, int level) const;

    /// Scales `node` uniformly to fit a 1920 × 1080 layout into the view's frame (the smaller of
    /// the two axis factors) and anchors it at (0, 0). `unused` has no effect. Without a view the
    /// node is left alone (logged).
    static void rescale(stage::Node* node, float unused = 0);
    /// Makes `background`, a child of the rescaled `layer`, cover the whole window at any aspect
    /// without distorting: scaled uniformly by the larger of the factors that fill the window's width
    /// and height in layer units (never below `minScale`), anchored at the middle of its bottom edge
    /// and standing at the bottom of the window, centred across it. Whatever overhangs is cropped at
    /// the sides or the top.
    static void cover(stage::Node* background, const stage::Node* layer, float minScale = 1.0f);
    /// A frame-by-frame animation of the sprite frames named `format` % i for i = first … last
    /// (printf-style with exactly one integer conversion such as "%02d"; names under 64 characters),
    /// `delay` seconds per frame, played once or repeated forever. Autoreleased; never null.
    /// first > last gives an animation without frames. A format that is not one integer conversion
    /// (it would read arguments that are not there) gives no frames, logged; so do names of 64
    /// characters or more (they would be cut). Frames missing from the cache are skipped (the cache
    /// logs them).
    static stage::Action* createAnimation(const char* format, int first, int last, bool loop, float delay);
    /// Adds every region of a skeleton atlas (content name) to the sprite-frame cache under its
    /// name, as frames of `texturePath`. A missing or malformed atlas is logged and adds nothing.
    /// Returns the number of frames added.
    ///
    /// The number of `%` conversions that read an int argument in a printf format, or -1 when it has
    /// one that reads anything else (strings, floats, `*` widths, length modifiers).
    static int countIntConversions(const char* format);
    static int loadSpineAtlas(const std::string& atlasPath, const std::string& texturePath);

    /// The layout frame every scene lays itself out in: 1920 × 1080.
    stage::Size designSize;
    /// True until level select has played its one-time tour in this run.
    bool levelSelectFirstVisit = true;
    stage::ValueMap catalogue;

  private:
    GameData() = default;
};
