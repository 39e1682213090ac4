// libFuzzer target: the content check on a pack holding one fuzzed file. The first byte picks which file
// (catalogue, skeleton, atlas, particle, picture, sound, font); the rest is its content. The check must
// finish, and every problem it reports names a file and a reason.
#include "backend/sdl/SdlDecode.h"
#include "content/ContentCheck.h"
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const char* const kFiles[] = {
    "res/GameData.plist", "res/Pets/Pets.json",         "res/Pets/Pets.atlas",     "res/particles/Sparkle.plist",
    "res/UI/Pause.png",   "res/Sounds/buttonClick.mp3", "fonts/Dimbo Regular.ttf",
};

const std::string& pack() {
    static const std::string dir = [] {
        std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm"
                                                                     : std::filesystem::temp_directory_path().string();
        std::string pattern = base + "/lumaro-fuzz-pack-XXXXXX";
        return std::string(::mkdtemp(pattern.data()) ? pattern : base);
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (stage::setLogSink([](stage::LogLevel, const std::string&) {}), true);
    (void)quiet;
    static stage::SdlDecoders keepOpen; // each check then finds the mixer open instead of opening it again
    (void)keepOpen;
    if (size == 0) return 0;
    const std::string file = kFiles[data[0] % (sizeof kFiles / sizeof kFiles[0])];
    std::error_code ec;
    std::filesystem::remove_all(pack() + "/res", ec);
    std::filesystem::remove_all(pack() + "/fonts", ec);
    if (!stage::FileUtils::writeFileAtomically(pack() + "/" + file,
                                               std::string(reinterpret_cast<const char*>(data) + 1, size - 1)))
        return 0;
    for (const content::ContentProblem& p : content::checkContent(pack()))
        if (p.file.empty() || p.reason.empty()) std::abort();
    return 0;
}
