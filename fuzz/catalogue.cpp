// libFuzzer target: the level catalogue read the way the game reads it, then every lookup the scenes make
// (also outside the layout: building 0 and 3, level 0 and 16). Nothing may crash.
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "game/data/GameData.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace {
const std::string& root() {
    // The lambda runs once per process, so all inputs share one directory and overwrite the same
    // file in it.
    static const std::string dir = [] {
        std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm"
                                                                     : std::filesystem::temp_directory_path().string();
        std::string pattern = base + "/lumaro-fuzz-catalogue-XXXXXX";
        // mkdtemp replaces the X characters inside pattern itself, so pattern holds the real name
        // afterwards. On failure the current directory is used.
        std::string made = ::mkdtemp(pattern.data()) ? pattern : std::string(".");
        std::filesystem::create_directories(made + "/res");
        return made;
    }();
    return dir;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The comma expression installs a silent log sink once, on the first input, and yields true
    // for the static.
    static const bool quiet = (stage::setLogSink([](stage::LogLevel, const std::string&) {}), true);
    (void)quiet;
    // If the write fails the input is skipped, since the lookups would otherwise run on an earlier
    // input's file.
    if (!stage::FileUtils::writeFileAtomically(root() + "/res/GameData.plist",
                                               std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    stage::FileUtils::getInstance()->setResourceRoot(root());
    GameData* catalogue = GameData::getInstance();
    catalogue->init();
    for (int b = 0; b <= 3; ++b) {
        catalogue->getBuilding(b);
        for (int l = 0; l <= 16; ++l)
            for (const auto& [key, value] : catalogue->getLevelFromBuilding(b, l)) {
                (void)key;
                // Both conversions run on each value whatever its type; the results are dropped
                // because only a crash matters.
                value.asString();
                value.asInt();
            }
    }
    return 0;
}
