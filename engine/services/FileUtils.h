#pragma once

#include "engine/base/Value.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace stage {

/// Finds and reads content files. Content names are relative paths like "res/GameData.plist",
/// looked up under each search path in order. The resource root is the content folder; search
/// paths are folders relative to it (or absolute folders given by the host). The default search
/// path list is just the resource root.
///
/// A content name that tries to leave its folder (an absolute path, a `..` component, a backslash)
/// is refused with a logged error, except an absolute path that already lies inside the resource
/// root or a search path (what `fullPathForFilename` returns can be passed back in).
/// Every failure is logged with the file and the reason and gives a neutral result.
/// Main thread only.
class FileUtils {
  public:
    static FileUtils* getInstance();

    /// The content folder (absolute or relative to the working directory; kept as an absolute path).
    /// Default: the working directory. Clears the search paths back to the root alone and forgets
    /// cached lookups.
    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return root_; }

    /// Replaces the search paths. Relative entries are taken under the resource root; "" is the root.
    void setSearchPaths(const std::vector<std::string>& paths);
    /// Adds one search path at the end (or at the front).
    void addSearchPath(const std::string& path, bool front = false);
    /// The search folders as they are used (resolved against the root), in order.
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    /// The full path of the first existing match, or "" when there is none or the name is refused
    /// (refusal is logged; a plain miss is not — callers log what they were trying to do).
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;

    /// Whole file contents; empty (and logged) when missing or unreadable.
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;

    /// A property list whose root is a dictionary (or an array). Empty, with the file, line and
    /// reason logged, when the file is missing, malformed or has another root type.
    ValueMap getValueMapFromFile(const std::string& filename) const;
    ValueVector getValueVectorFromFile(const std::string& filename) const;

    /// False for absolute paths, empty names, `..` components and backslashes.
    static bool isSafeRelativePath(const std::string& path);

    /// Files larger than this are refused by `readFile` unless the caller asks for another limit.
    static constexpr uint64_t kMaxFileBytes = uint64_t(256) << 20;

    /// Reads a whole file by its full path (no search, no refusal). Never blocks on a FIFO or device.
    /// On failure (a folder or other non-regular file, a file above `maxBytes`) returns false with
    /// `*error` set to "<path>: cannot open (reason)", "<path>: too large (...)" or "<path>: read error (reason)".
    [[nodiscard]] static bool readFile(const std::string& fullPath, std::string& out, std::string* error = nullptr,
                                       uint64_t maxBytes = kMaxFileBytes);

    /// Writes `data` to `fullPath` so that a crash at any moment leaves either the old file or the new
    /// one: a temporary file in the same folder, fsync, rename over the target, fsync of the folder.
    /// Creates the folder (and its parents) if needed. On failure returns false with `*error` set; the
    /// old file is untouched.
    static bool writeFileAtomically(const std::string& fullPath, const std::string& data, std::string* error = nullptr);

  private:
    FileUtils();
    std::string resolveDir(const std::string& path) const;
    bool insideKnownFolder(const std::string& absolutePath) const;
    Value readPlistRoot(const std::string& filename, Value::Type wanted) const;

    std::string root_ = ".";
    std::vector<std::string> searchPaths_;
    mutable std::map<std::string, std::string> fullPathCache_;
};

} // namespace stage
