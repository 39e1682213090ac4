/*
 * Keeps settings in a map in memory and mirrors them to one property list file. Construction loads
 * the file through the salvaging reader, getters convert what they find, and setters go through
 * set, which updates the map and then calls save to rewrite the whole file. Three pieces of state
 * steer saving: an empty path_ turns it off, dirty_ marks a failed write that flush can retry, and
 * keepOriginal_ with original_ asks for a copy of the old file first. The process-wide instance is
 * created on demand, and its folder is taken at that moment.
 */
#include "engine/services/SettingsStore.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/PlistReader.h"
#include "engine/services/PlistWriter.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <sys/stat.h>

namespace stage {

namespace {

// An empty string means no override, so setting an empty directory brings back the lookup through
// the environment.
std::string& dataDirectoryOverride() {
    static std::string dir;
    return dir;
}

// Null until getInstance fills it and again after destroyInstance. A function-local static avoids
// depending on the initialization order of other files.
std::unique_ptr<SettingsStore>& instance() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

// True for anything stat can reach, directories included, so a true result does not promise a
// readable file.
bool fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace

// The store stays owned here. A pointer obtained earlier dangles after destroyInstance or
// setDataDirectory, so callers should ask again and not keep it.
SettingsStore* SettingsStore::getInstance() {
    auto& store = instance();
    if (!store) store = std::make_unique<SettingsStore>(getDataDirectory() + "/settings.plist");
    return store.get();
}

// The open store fixed its path when it was built, so the flush inside destroyInstance still goes
// to the old folder although the override has already changed.
void SettingsStore::setDataDirectory(const std::string& dir) {
    dataDirectoryOverride() = dir;
    destroyInstance();
}

std::string SettingsStore::getDataDirectory() {
    if (!dataDirectoryOverride().empty()) return dataDirectoryOverride();
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask, and the lookup
    // goes on to HOME.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/lumaro";
    const char* home = std::getenv("HOME");
    if (home && home[0]) return std::string(home) + "/.local/share/lumaro";
    return "./lumaro-data";
}

// The flush has to come before the reset because the destructor writes nothing; a change whose
// write failed would otherwise be lost without another try.
void SettingsStore::destroyInstance() {
    if (instance()) instance()->flush();
    instance().reset();
}

// load may clear path_, after which the store works in memory and every save returns false.
SettingsStore::SettingsStore(std::string filePath) : path_(std::move(filePath)) { load(); }

SettingsStore::~SettingsStore() = default;

// Builds a free name beside the settings file from the UTC time in whole seconds. Staying in the
// same folder lets load use a plain rename, which cannot cross file systems.
std::string SettingsStore::asideName() const {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::string aside = path_ + ".damaged-" + stamp;
    // Two copies within one second would share a name, and rename or an atomic write would replace
    // the first. The suffix goes to "-1", "-2" and so on until the name is free.
    for (int n = 1; fileExists(aside); ++n) aside = path_ + ".damaged-" + stamp + "-" + std::to_string(n);
    return aside;
}

namespace {

// Leaves out what the writer would refuse (keys and strings that are not valid UTF-8 or hold control
// characters), so that one such entry cannot stop every later save.
void dropUnwritable(ValueMap& map, const std::string& where, std::vector<std::string>& problems);

// Array half of the pair; the two overloads call each other to reach any depth. The index in a
// message counts what is left at that moment: with bad strings at 1 and 2, both are reported as
// [1], since the second slides down after the first is erased.
void dropUnwritable(ValueVector& vec, const std::string& where, std::vector<std::string>& problems) {
    for (std::size_t i = 0; i < vec.size();) {
        Value& v = vec[i];
        const std::string here = where + "[" + std::to_string(i) + "]";
        if (v.getType() == Value::Type::String && !PlistWriter::isWritableString(v.asString())) {
            problems.push_back(here + ": the string is not valid UTF-8 or holds a control character (left out)");
            vec.erase(vec.begin() + static_cast<std::ptrdiff_t>(i));
            // Leaves i as it is, because erase has moved the next element into this slot.
            continue;
        }
        if (v.getType() == Value::Type::Map) dropUnwritable(v.asValueMap(), here + "/", problems);
        if (v.getType() == Value::Type::Vector) dropUnwritable(v.asValueVector(), here, problems);
        ++i;
    }
}

// Tests the key before the value, as a bad key makes the whole entry unwritable. The where
// argument collects the path for messages, with "/" after each dictionary level, as in
// "audio/levels[2]/name".
void dropUnwritable(ValueMap& map, const std::string& where, std::vector<std::string>& problems) {
    for (auto it = map.begin(); it != map.end();) {
        if (!PlistWriter::isWritableString(it->first)) {
            std::string shown;
            // Spells out bytes outside printable ASCII so the log line stays readable: a 0x07 byte
            // shows as \x07.
            for (unsigned char c : it->first)
                shown += c >= 0x20 && c < 0x7f ? std::string(1, char(c)) : format("\\x%02X", c);
            problems.push_back("key \"" + where + shown +
                               "\" is not valid UTF-8 or holds a control character (left out)");
            it = map.erase(it);
            continue;
        }
        Value& v = it->second;
        if (v.getType() == Value::Type::String && !PlistWriter::isWritableString(v.asString())) {
            problems.push_back("key \"" + where + it->first +
                               "\": the string is not valid UTF-8 or holds a control character (left out)");
            it = map.erase(it);
            continue;
        }
        if (v.getType() == Value::Type::Map) dropUnwritable(v.asValueMap(), where + it->first + "/", problems);
        if (v.getType() == Value::Type::Vector) dropUnwritable(v.asValueVector(), where + it->first, problems);
        ++it;
    }
}

} // namespace

// Fills values_ from the file and decides whether later saves may touch it. An absent file leaves
// path_ set, so the first save creates it; an unreadable one clears path_; a damaged one is moved
// aside, and path_ is cleared if the move fails.
void SettingsStore::load() {
    if (!fileExists(path_)) return;
    std::string error, text;
    if (!FileUtils::readFile(path_, text, &error, kMaxFileBytes)) {
        // Unreadable is not damaged: leave the file alone and write nothing over it.
        logError("cannot read the settings file (%s); starting from defaults, and settings will not be saved",
                 error.c_str());
        path_.clear();
        return;
    }
    std::vector<std::string> problems;
    auto v = PlistReader::parseSalvaging(text, problems, &error);
    // The reader's message starts at "line N", so the path is put in front here.
    if (!v) error = path_ + ": " + error;
    if (v && v->getType() == Value::Type::Map) {
        values_ = std::move(v->asValueMap());
        // Has to run before any save: the writer refuses a whole document for one bad string or
        // key. Its findings join those of the reader, so either kind leads to a copy being kept.
        dropUnwritable(values_, "", problems);
        // Kept even when nothing was wrong, because a getter may later find a value of the wrong
        // type and ask for the copy through mismatch. This holds the file's full text in memory.
        original_ = std::move(text);
        if (!problems.empty()) {
            // Everything else is kept; what could not be used survives in the copy made before the next save.
            keepOriginal_ = true;
            // Limits the log for a badly broken file: with 8 problems, five are listed and the
            // last line reports 3 more.
            constexpr std::size_t shown = 5;
            for (std::size_t i = 0; i < problems.size() && i < shown; ++i)
                logWarning("settings file %s: %s; the file as it is is kept beside it before it is next saved",
                           path_.c_str(), problems[i].c_str());
            if (problems.size() > shown)
                logWarning("settings file %s: %zu more entries could not be used", path_.c_str(),
                           problems.size() - shown);
        }
        return;
    }
    if (v) error = path_ + ": the root is a " + valueTypeName(v->getType()) + ", not a dictionary";
    // Keep the damaged file for whoever wants to look at it; the store starts from defaults.
    const std::string aside = asideName();
    // After a successful move path_ still names the old place, now free, so the next save starts a
    // new file there.
    if (std::rename(path_.c_str(), aside.c_str()) == 0) {
        logError("settings file is damaged, starting from defaults; moved it to %s. %s", aside.c_str(), error.c_str());
    } else {
        // If it cannot be moved it must not be overwritten either: keep writing nowhere.
        logError("settings file is damaged and cannot be moved aside (%s); settings will not be saved. %s",
                 std::strerror(errno), error.c_str());
        path_.clear();
    }
}

// Writes the whole map, not just the changed key. The copy of the old file comes first and its
// failure stops the save, so unusable content is not replaced before it has been kept. Returns
// false when saving is off or a step fails.
bool SettingsStore::save() {
    if (path_.empty()) return false;
    std::string error;
    // Both are needed: a mismatch can set keepOriginal_ when no file was loaded, and then there is
    // nothing to copy.
    if (keepOriginal_ && original_) {
        // The file still holds what could not be used; a copy of it goes beside it before it is replaced.
        const std::string aside = asideName();
        if (!FileUtils::writeFileAtomically(aside, *original_, &error)) {
            // dirty_ also tells whether a failure has been logged: while it is set, further failed
            // copies or writes stay quiet, so a full disk does not log on every change.
            if (!dirty_)
                logError("cannot keep a copy of the settings file before saving over it, so not saving: %s",
                         error.c_str());
            dirty_ = true;
            return false;
        }
        logWarning("settings file %s held values that could not be used; kept it as it was in %s", path_.c_str(),
                   aside.c_str());
        // Dropped as soon as the copy exists, before the main write. If that write fails, the
        // retry does not make a second copy.
        original_.reset();
        keepOriginal_ = false;
    }
    auto text = PlistWriter::write(Value(values_), &error);
    if (!text) {
        logError("cannot save settings %s: %s", path_.c_str(), error.c_str());
        return false;
    }
    if (!FileUtils::writeFileAtomically(path_, *text, &error)) {
        if (!dirty_) logError("cannot save settings: %s", error.c_str());
        dirty_ = true;
        return false;
    }
    dirty_ = false;
    return true;
}

void SettingsStore::flush() {
    if (dirty_) save();
}

// Common path of all setters. The key is checked here because one unwritable key in values_ would
// make every later save fail. The map is changed before saving, so getters see the new value even
// if the write fails.
void SettingsStore::set(const std::string& key, Value value) {
    if (!PlistWriter::isWritableString(key)) {
        logError("settings key \"%s\" holds a character a property list cannot carry; not stored", key.c_str());
        return;
    }
    auto it = values_.find(key);
    // The types are compared as well, so replacing the integer 1 with the real 1.0 counts as a
    // change. An equal value returns without writing, which also means it does not retry an
    // earlier failed save; flush does that.
    if (it != values_.end() && it->second.getType() == value.getType() && it->second == value) return;
    values_[key] = std::move(value);
    // The new value may have another type, so a later mismatch on this key deserves a fresh
    // warning.
    reportedMismatch_.erase(key);
    save();
}

// Returns null both for an absent key, silently, and for a wrong type, which it reports. With
// numberOk an integer also passes, for callers that read it as a double. The pointer leads into
// values_, so use it before the map changes.
const Value* SettingsStore::find(const std::string& key, Value::Type wanted, bool numberOk) {
    auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    Value::Type t = it->second.getType();
    if (t == wanted || (numberOk && t == Value::Type::Integer)) return &it->second;
    mismatch(key,
             format("holds a %s where a %s was asked for; using the default", valueTypeName(t), valueTypeName(wanted)));
    return nullptr;
}

void SettingsStore::mismatch(const std::string& key, const std::string& what) {
    // The value stays in the file; if it is ever replaced, the file as it was is kept beside it first.
    keepOriginal_ = true;
    // insert reports true the first time a key is added, which limits the warning to one per key
    // until set or deleteValueForKey forgets it.
    if (reportedMismatch_.insert(key).second) logWarning("settings key \"%s\" %s", key.c_str(), what.c_str());
}

namespace {

// A whole number written as text, surrounding spaces allowed.
std::optional<int64_t> integerInText(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    if (b == std::string::npos) return std::nullopt;
    // from_chars accepts a minus but no plus sign, so a leading '+' is stepped over: " +42 " reads
    // 42. A lone "+" leaves an empty range, which fails.
    const char* first = s.data() + b + (s[b] == '+' ? 1 : 0);
    const char* last = s.data() + e + 1;
    int64_t v = 0;
    auto [end, ec] = std::from_chars(first, last, v);
    // The whole trimmed text must be used up, so "3.7" and "3 lives" are refused, as is a number
    // beyond 64 bits.
    if (ec != std::errc() || end != last) return std::nullopt;
    return v;
}

// Same trimming as integerInText, for reals: " 2.50 " reads 2.5 and "1.5e3" reads 1500.
std::optional<double> realInText(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    if (b == std::string::npos) return std::nullopt;
    const char* first = s.data() + b + (s[b] == '+' ? 1 : 0);
    const char* last = s.data() + e + 1;
    double v = 0;
    auto [end, ec] = std::from_chars(first, last, v);
    // from_chars also understands "inf" and "nan"; the finite test refuses them, so the caller
    // gets its default.
    if (ec != std::errc() || end != last || !std::isfinite(v)) return std::nullopt;
    return v;
}

} // namespace

// Shared by both integer getters. A result means the value was an integer or could be converted,
// with conversions reported through mismatch. A break from the switch leads to the report at the
// end and no result.
std::optional<int64_t> SettingsStore::integerOf(const std::string& key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    const Value& v = it->second;
    switch (v.getType()) {
    case Value::Type::Integer:
        return v.asInt64();
    case Value::Type::Real: {
        // A real is cut to its whole part (3.7 reads 3): never more than the file says, and a count
        // stored as a real keeps the levels it vouches for.
        const double d = v.asDouble();
        // NaN and infinities have no whole part; they leave the switch and end in the default.
        if (!std::isfinite(d)) break;
        const double whole = std::trunc(d);
        // The bound is 2^63, since the largest int64_t, 2^63-1, has no exact double. Converting a
        // double outside the range is undefined, so the comparison comes first: 1e19 gives the
        // largest value, and -3.7, already cut to -3, is converted directly.
        const auto n = whole >= 9.2233720368547758e18    ? std::numeric_limits<int64_t>::max()
                       : whole <= -9.2233720368547758e18 ? std::numeric_limits<int64_t>::min()
                                                         : static_cast<int64_t>(whole);
        mismatch(key,
                 format("holds the real %g where an integer was asked for; using %lld", d, static_cast<long long>(n)));
        return n;
    }
    case Value::Type::String: {
        std::optional<int64_t> n = integerInText(v.asString());
        if (!n) break;
        mismatch(key, format("holds the string \"%s\" where an integer was asked for; using %lld", v.asString().c_str(),
                             static_cast<long long>(*n)));
        return n;
    }
    default:
        break;
    }
    mismatch(key, format("holds a %s that is not a whole number where an integer was asked for; using the default",
                         valueTypeName(v.getType())));
    return std::nullopt;
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const Value& v = it->second;
    if (v.getType() == Value::Type::Boolean) return v.asBool();
    std::optional<bool> b;
    if (v.getType() == Value::Type::Integer && (v.asInt64() == 0 || v.asInt64() == 1)) b = v.asInt64() == 1;
    if (v.getType() == Value::Type::String) {
        const std::string& t = v.asString();
        if (t == "true" || t == "YES" || t == "1") b = true;
        if (t == "false" || t == "NO" || t == "0") b = false;
    }
    if (!b) {
        // Called for its report alone: the type is known not to be Boolean here, so it returns
        // null.
        find(key, Value::Type::Boolean, false); // warns
        return defaultValue;
    }
    mismatch(key, format("holds a %s where a boolean was asked for; using %s", valueTypeName(v.getType()),
                         *b ? "true" : "false"));
    return *b;
}

// Narrows the 64-bit result by clamping, since a plain cast could change even the sign: 5000000000
// gives 2147483647, and -5000000000 gives -2147483648.
int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) {
    std::optional<int64_t> n = integerOf(key);
    if (!n) return defaultValue;
    if (*n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) {
        const int nearest = *n < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
        mismatch(key, format("holds %lld, too large for an int; using %d", static_cast<long long>(*n), nearest));
        return nearest;
    }
    return static_cast<int>(*n);
}

int64_t SettingsStore::getInteger64ForKey(const std::string& key, int64_t defaultValue) {
    return integerOf(key).value_or(defaultValue);
}

// The default goes through double and comes back unchanged, as every float fits a double exactly.
float SettingsStore::getFloatForKey(const std::string& key, float defaultValue) {
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

// Text is tried before find, which would reject any string. Text that is not a number falls
// through to find, which reports it and leads to the default. Integers pass without a warning.
double SettingsStore::getDoubleForKey(const std::string& key, double defaultValue) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second.getType() == Value::Type::String) {
        if (std::optional<double> d = realInText(it->second.asString())) {
            mismatch(key, format("holds the string \"%s\" where a number was asked for; using it",
                                 it->second.asString().c_str()));
            return *d;
        }
    }
    const Value* v = find(key, Value::Type::Real, true);
    return v ? v->asDouble() : defaultValue;
}

// Other types are not turned into text: a stored integer 5 gives the default and a warning.
std::string SettingsStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const Value* v = find(key, Value::Type::String, false);
    return v ? v->asString() : defaultValue;
}

// The typed setters differ in the Value they build. All of them go through set, so an actual
// change attempts a save before the call returns.
void SettingsStore::setBoolForKey(const std::string& key, bool value) { set(key, Value(value)); }
void SettingsStore::setIntegerForKey(const std::string& key, int value) { set(key, Value(value)); }
void SettingsStore::setInteger64ForKey(const std::string& key, int64_t value) { set(key, Value(value)); }
void SettingsStore::setFloatForKey(const std::string& key, float value) { set(key, Value(value)); }
void SettingsStore::setDoubleForKey(const std::string& key, double value) { set(key, Value(value)); }

// The value is checked here because set looks at the key alone, and an unwritable string in
// values_ would block saving everything else.
void SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
    if (!PlistWriter::isWritableString(value)) {
        logError("settings value for \"%s\" is not valid UTF-8 or holds a control character; not stored", key.c_str());
        return;
    }
    set(key, Value(value));
}

// Saves only if something was erased, so deleting an absent key does not touch the file.
void SettingsStore::deleteValueForKey(const std::string& key) {
    if (values_.erase(key) == 0) return;
    reportedMismatch_.erase(key);
    save();
}

// Tells that the key is present, whatever its type; a getter can still return its default for it.
bool SettingsStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

} // namespace stage
