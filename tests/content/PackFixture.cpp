#include "PackFixture.h"

#include "content/PackWriter.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace content::test {
namespace fs = std::filesystem;

namespace {

std::string tempDir(const char* tag) {
    std::string pattern = (fs::temp_directory_path() / (std::string("lumaro-") + tag + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

struct FreshPack {
    std::string dir = tempDir("pack");
    FreshPack() {
        PackWriter pack(dir);
        addAllJobs(pack);
        if (!pack.run()) throw std::runtime_error("the default pack could not be written");
    }
    ~FreshPack() {
        std::error_code ec;
        fs::remove_all(dir, ec);
        // Writing the pack drew text: give back the font caches so the leak checker sees a clean exit.
        cairo_debug_reset_static_data();
        FcFini();
    }
};

} // namespace

const std::string& freshPack() {
    // The build writes the pack before the tests run; a tree without it gets one written here.
    static const std::string built = LUMARO_CONTENT_DIR;
    if (fs::exists(built + "/.written")) return built;
    static const FreshPack pack;
    return pack.dir;
}

PackCopy::PackCopy() : dir_(tempDir("copy")) {
    // Only the pack's own folders: the build tree keeps other things beside it.
    for (const char* sub : {"res", "fonts", "images"})
        fs::copy(freshPack() + "/" + sub, dir_ + "/" + sub, fs::copy_options::recursive);
}

PackCopy::~PackCopy() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

std::string PackCopy::read(const std::string& relative) const {
    std::ifstream in(path(relative), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void PackCopy::write(const std::string& relative, const std::string& text) const {
    std::ofstream(path(relative), std::ios::binary | std::ios::trunc) << text;
}

void PackCopy::remove(const std::string& relative) const { fs::remove(path(relative)); }

} // namespace content::test
