// libFuzzer target: the settings store opens any file without crashing, keeps every entry it can use, and
// what it saves reads back the same, without a single entry left out.
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "fuzz/ValueNaN.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A folder on a memory file system when there is one: the store syncs every write.
const std::string& folder() {
    static const std::string dir = [] {
        std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm"
                                                                     : std::filesystem::temp_directory_path().string();
        std::string pattern = base + "/lumaro-fuzz-settings-XXXXXX";
        return std::string(::mkdtemp(pattern.data()) ? pattern : base);
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (stage::setLogSink([](stage::LogLevel, const std::string&) {}), true);
    (void)quiet;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder(), ec)) std::filesystem::remove_all(e.path(), ec);
    const std::string path = folder() + "/settings.plist";
    if (!stage::FileUtils::writeFileAtomically(path, std::string(reinterpret_cast<const char*>(data), size))) return 0;

    stage::ValueMap kept;
    {
        stage::SettingsStore store(path);
        for (const char* key : {"Building1LevelsCompleted", "CurrentBuilding", "music", "a", "b"}) {
            store.getIntegerForKey(key, 0);
            store.getInteger64ForKey(key, 0);
            store.getBoolForKey(key, true);
            store.getDoubleForKey(key, 0);
            store.getStringForKey(key, "");
        }
        store.setIntegerForKey("fuzz", 1); // the first save over the file
        kept = store.values();
    }
    stage::SettingsStore again(path);
    if (!again.hasKey("fuzz")) return 0; // unreadable or damaged: nothing was written over it
    for (const auto& [key, value] : kept)
        if (!hasNaN(value) && !(again.values().count(key) && again.values().at(key) == value)) std::abort();
    if (again.values().size() != kept.size()) std::abort();
    return 0;
}
