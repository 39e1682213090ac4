#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace spine {
class Atlas;
class SkeletonData;
} // namespace spine

namespace stage {

/// Loaded skeleton files, shared: atlases by file, skeleton data by (JSON file, atlas file, scale).
/// Both are kept until `removeUnused` finds no node using them (the director has that done once the
/// scene it replaced is gone) or `removeAll`.
/// Skeleton nodes made from shared data keep it alive through the shared pointers, so dropping the
/// cache's entries never pulls data from under a node. Main thread only.
///
/// File names are content names or full paths, resolved through the file utilities. A file that fails
/// to load is logged (file and reason) once and gives null on every later call, also after the entries
/// are dropped (see LoadFailures; forgotten when the content folder changes).
class SkeletonDataCache {
  public:
    /// Skeleton data together with the atlas its attachments point into.
    struct Entry {
        std::shared_ptr<spine::Atlas> atlas;
        std::unique_ptr<spine::SkeletonData> data;
        std::string jsonPath;  ///< full path
        std::string atlasPath; ///< full path
        float scale = 1;
        ~Entry();
    };
    using EntryPtr = std::shared_ptr<const Entry>;

    static SkeletonDataCache* getInstance();

    /// The atlas of a file, parsed on first use; page pictures load lazily through the texture cache.
    std::shared_ptr<spine::Atlas> getAtlas(const std::string& atlasFile);
    /// Shared skeleton data of a JSON file read against an atlas at a scale (lengths multiplied by it).
    EntryPtr getSkeletonData(const std::string& jsonFile, const std::string& atlasFile, float scale = 1);
    /// Freshly read skeleton data that nobody else shares (the atlas still is). Null on failure.
    std::shared_ptr<Entry> loadPrivate(const std::string& jsonFile, const std::string& atlasFile, float scale = 1);

    /// Drops entries no node uses any more.
    void removeUnused();
    /// Drops every entry; nodes keep the data they hold. Failures stay remembered.
    void removeAll();
    std::size_t atlasCount() const { return atlases_.size(); }
    std::size_t skeletonCount() const { return skeletons_.size(); }

  private:
    std::string resolve(const std::string& file, const char* what) const;

    std::map<std::string, std::shared_ptr<spine::Atlas>> atlases_;
    std::map<std::tuple<std::string, std::string, float>, std::shared_ptr<Entry>> skeletons_;
};

} // namespace stage
