#include "host/DesktopBridge.h"

#include "engine/base/Log.h"
#include "engine/platform/HostBridge.h"
#include "game/platform/AdHelper.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

using stage::HostBridge;
using stage::Value;
using stage::ValueVector;

namespace {

struct HostLog {
    std::string path;
    bool reported = false;

    void write(const std::string& line) {
        std::FILE* f = std::fopen(path.c_str(), "a");
        if (!f) {
            if (!reported) stage::logError("DesktopBridge: cannot write %s: %s", path.c_str(), std::strerror(errno));
            reported = true;
            return;
        }
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
};

// Log lines are one per call; control characters in an event name would break that.
std::string oneLine(std::string s) {
    std::replace_if(s.begin(), s.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }, ' ');
    return s;
}

} // namespace

std::string DesktopBridge::defaultLogPath(const std::string& dataDir) {
    return (dataDir.empty() ? std::string(".") : dataDir) + "/host.log";
}

void DesktopBridge::install(bool showHosp, const std::string& logPath) {
    auto log = std::make_shared<HostLog>();
    log->path = logPath;
    const char* cls = AdHelper::HOST_CLASS_PATH;
    HostBridge::registerStaticMethod(cls, "showHosp", "()Z", [showHosp](const ValueVector&) { return Value(showHosp); });
    HostBridge::registerStaticMethod(cls, "requestReview", "()V", [log](const ValueVector&) {
        log->write("requestReview");
        return Value();
    });
    HostBridge::registerStaticMethod(cls, "logEvent", "(Ljava/lang/String;)V", [log](const ValueVector& args) {
        log->write("logEvent " + oneLine(args.empty() ? std::string() : args[0].asString()));
        return Value();
    });
}

void DesktopBridge::uninstall() {
    const char* cls = AdHelper::HOST_CLASS_PATH;
    HostBridge::unregisterStaticMethod(cls, "showHosp", "()Z");
    HostBridge::unregisterStaticMethod(cls, "requestReview", "()V");
    HostBridge::unregisterStaticMethod(cls, "logEvent", "(Ljava/lang/String;)V");
}
