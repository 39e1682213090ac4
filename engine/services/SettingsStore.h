#pragma once

#include "engine/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace stage {

/// The key-value settings store: typed keys (bool, integer, float/double, string) kept in an XML
/// property list "settings.plist" in the data folder.
///
/// Every change is written to disk at once, atomically (see FileUtils::writeFileAtomically), so a
/// crash leaves either the old or the new file. `flush()` only retries a write that failed.
/// Reading an absent key gives the default passed in. A value stored with another type is used when it
/// says plainly what was meant, with a warning once per key: an integer asked for gets a real cut to its
/// whole part (3.7 reads 3) or a string of a whole number ("3"), clamped to the range asked for; a float
/// gets an integer or a numeric string; a boolean gets 0/1 or "true"/"false"/"YES"/"NO". Any other value
/// gives the default, warned once per key.
/// Entries of the file that cannot be used at all (a malformed number or date, a key or string that is
/// not valid UTF-8, ...) are left out with a warning and everything else is kept; an integer too long
/// for 64 bits reads as the nearest 64-bit value. Whenever the file held something that was left out,
/// converted or refused, it is copied as it was to "settings.plist.damaged-<UTC timestamp>" before it is
/// first written over (no copy, no write).
/// A file that is not XML, or whose root is not a dictionary, is moved aside under that name, reported
/// once with the reason and line, and the store starts empty; it is never overwritten.
/// A file that exists but cannot be read (not a regular file, larger than 4 MiB, no permission) is left
/// where it is: the store starts empty and saves nothing.
/// Keys of types the store does not set (arrays, dates, ...) written by other tools are kept.
/// Main thread only.
class SettingsStore {
  public:
    /// The process-wide store, opened on first use in the data folder (see `setDataDirectory`).
    static SettingsStore* getInstance();
    /// Where the process-wide store lives. Default: `$XDG_DATA_HOME/lumaro`, else
    /// `~/.local/share/lumaro`, else "./lumaro-data". Setting it (the host's `--data-dir`, tests) closes
    /// the current process-wide store; the next `getInstance()` reopens it from the new folder.
    static void setDataDirectory(const std::string& dir);
    static std::string getDataDirectory();
    /// Closes the process-wide store (a later `getInstance()` reads the file again, like a restart).
    static void destroyInstance();

    /// A store over its own file (tests, tools). The file is read now; it need not exist.
    explicit SettingsStore(std::string filePath);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    int64_t getInteger64ForKey(const std::string& key, int64_t defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0);
    double getDoubleForKey(const std::string& key, double defaultValue = 0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {});

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setInteger64ForKey(const std::string& key, int64_t value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    /// A string that XML cannot carry (control characters, invalid UTF-8) is refused with a logged error.
    void setStringForKey(const std::string& key, const std::string& value);

    /// Removes a key; nothing happens when it is absent.
    void deleteValueForKey(const std::string& key);
    bool hasKey(const std::string& key) const;
    /// Writes the file if an earlier write failed; otherwise does nothing (changes are already on disk).
    void flush();

    const std::string& getFilePath() const { return path_; }
    /// Everything stored (for tools and tests).
    const ValueMap& values() const { return values_; }

    static constexpr uint64_t kMaxFileBytes = uint64_t(4) << 20;

  private:
    void load();
    std::string asideName() const;
    void mismatch(const std::string& key, const std::string& what);
    std::optional<int64_t> integerOf(const std::string& key);
    void set(const std::string& key, Value value);
    bool save();
    const Value* find(const std::string& key, Value::Type wanted, bool numberOk);

    std::string path_;
    ValueMap values_;
    bool dirty_ = false;
    std::set<std::string> reportedMismatch_;
    std::optional<std::string> original_; ///< the file as read at start, until it is first written over
    bool keepOriginal_ = false;           ///< it held something unusable: copy it aside before that write
};

} // namespace stage
