#include "engine/services/SettingsStore.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/PlistReader.h"
#include "engine/services/PlistWriter.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <sys/stat.h>

namespace stage {

namespace {

std::string& dataDirectoryOverride() {
    static std::string dir;
    return dir;
}

std::unique_ptr<SettingsStore>& instance() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

bool fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace

SettingsStore* SettingsStore::getInstance() {
    auto& store = instance();
    if (!store) store = std::make_unique<SettingsStore>(getDataDirectory() + "/settings.plist");
    return store.get();
}

void SettingsStore::setDataDirectory(const std::string& dir) {
    dataDirectoryOverride() = dir;
    destroyInstance();
}

std::string SettingsStore::getDataDirectory() {
    if (!dataDirectoryOverride().empty()) return dataDirectoryOverride();
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/lumaro";
    const char* home = std::getenv("HOME");
    if (home && home[0]) return std::string(home) + "/.local/share/lumaro";
    return "./lumaro-data";
}

void SettingsStore::destroyInstance() {
    if (instance()) instance()->flush();
    instance().reset();
}

SettingsStore::SettingsStore(std::string filePath) : path_(std::move(filePath)) { load(); }

SettingsStore::~SettingsStore() = default;

void SettingsStore::load() {
    if (!fileExists(path_)) return;
    std::string error, text;
    if (!FileUtils::readFile(path_, text, &error)) {
        // Unreadable is not damaged: leave the file alone and write nothing over it.
        logError("cannot read the settings file (%s); starting from defaults, and settings will not be saved",
                 error.c_str());
        path_.clear();
        return;
    }
    auto v = PlistReader::parse(text, &error);
    if (!v) error = path_ + ": " + error;
    if (v && v->getType() == Value::Type::Map) {
        values_ = std::move(v->asValueMap());
        return;
    }
    if (v) error = path_ + ": the root is a " + valueTypeName(v->getType()) + ", not a dictionary";
    // Keep the damaged file for whoever wants to look at it; the store starts from defaults.
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::string aside = path_ + ".damaged-" + stamp;
    for (int n = 1; fileExists(aside); ++n) aside = path_ + ".damaged-" + stamp + "-" + std::to_string(n);
    if (std::rename(path_.c_str(), aside.c_str()) == 0) {
        logError("settings file is damaged, starting from defaults; moved it to %s. %s", aside.c_str(), error.c_str());
    } else {
        // If it cannot be moved it must not be overwritten either: keep writing nowhere.
        logError("settings file is damaged and cannot be moved aside (%s); settings will not be saved. %s",
                 std::strerror(errno), error.c_str());
        path_.clear();
    }
}

bool SettingsStore::save() {
    if (path_.empty()) return false;
    std::string error;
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

void SettingsStore::set(const std::string& key, Value value) {
    if (!PlistWriter::isWritableString(key)) {
        logError("settings key \"%s\" holds a character a property list cannot carry; not stored", key.c_str());
        return;
    }
    auto it = values_.find(key);
    if (it != values_.end() && it->second.getType() == value.getType() && it->second == value) return;
    values_[key] = std::move(value);
    reportedMismatch_.erase(key);
    save();
}

const Value* SettingsStore::find(const std::string& key, Value::Type wanted, bool numberOk) {
    auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    Value::Type t = it->second.getType();
    if (t == wanted || (numberOk && t == Value::Type::Integer)) return &it->second;
    if (reportedMismatch_.insert(key).second)
        logWarning("settings key \"%s\" holds a %s where a %s was asked for; using the default", key.c_str(),
                   valueTypeName(t), valueTypeName(wanted));
    return nullptr;
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) {
    const Value* v = find(key, Value::Type::Boolean, false);
    return v ? v->asBool() : defaultValue;
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) {
    const Value* v = find(key, Value::Type::Integer, false);
    if (!v) return defaultValue;
    int64_t n = v->asInt64();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
        if (reportedMismatch_.insert(key).second)
            logWarning("settings key \"%s\" holds %lld, too large for an int; using the default", key.c_str(),
                       static_cast<long long>(n));
        return defaultValue;
    }
    return static_cast<int>(n);
}

int64_t SettingsStore::getInteger64ForKey(const std::string& key, int64_t defaultValue) {
    const Value* v = find(key, Value::Type::Integer, false);
    return v ? v->asInt64() : defaultValue;
}

float SettingsStore::getFloatForKey(const std::string& key, float defaultValue) {
    const Value* v = find(key, Value::Type::Real, true);
    return v ? v->asFloat() : defaultValue;
}

double SettingsStore::getDoubleForKey(const std::string& key, double defaultValue) {
    const Value* v = find(key, Value::Type::Real, true);
    return v ? v->asDouble() : defaultValue;
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const Value* v = find(key, Value::Type::String, false);
    return v ? v->asString() : defaultValue;
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) { set(key, Value(value)); }
void SettingsStore::setIntegerForKey(const std::string& key, int value) { set(key, Value(value)); }
void SettingsStore::setInteger64ForKey(const std::string& key, int64_t value) { set(key, Value(value)); }
void SettingsStore::setFloatForKey(const std::string& key, float value) { set(key, Value(value)); }
void SettingsStore::setDoubleForKey(const std::string& key, double value) { set(key, Value(value)); }

void SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
    if (!PlistWriter::isWritableString(value)) {
        logError("settings value for \"%s\" is not valid UTF-8 or holds a control character; not stored", key.c_str());
        return;
    }
    set(key, Value(value));
}

void SettingsStore::deleteValueForKey(const std::string& key) {
    if (values_.erase(key) == 0) return;
    reportedMismatch_.erase(key);
    save();
}

bool SettingsStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

} // namespace stage
