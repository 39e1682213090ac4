/*
 * Answers the game's three host calls on the desktop. `install` registers one lambda per call
 * under the game's host class: one returns a fixed setting, the other two append a line to a
 * shared log. The log is opened and closed for every line, and trouble with it never reaches the
 * game, which gets its normal return value either way.
 */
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

// Appends lines and reports an outage once: `reported` silences further errors until a write
// succeeds, which then logs how many lines were lost and resets both fields.
struct HostLog {
    std::string path;
    bool reported = false;
    long lost = 0; // lines not written since the last one that was

    void write(const std::string& line) {
        // A full disk shows only when the buffered line is flushed: the close is checked too.
        int failure = 0;
        std::FILE* f = std::fopen(path.c_str(), "a");
        if (!f) {
            failure = errno;
        } else {
            const bool written = std::fprintf(f, "%s\n", line.c_str()) >= 0;
            if (!written) failure = errno;
            // The file is closed in every case, but its error counts only if the print succeeded,
            // so the first cause is kept.
            if (std::fclose(f) != 0 && written) failure = errno;
            // A failed print may leave `errno` at 0, which would pass for success below; EIO
            // stands in for it.
            if (failure == 0 && !written) failure = EIO;
        }
        if (failure == 0) {
            if (lost > 0)
                stage::logWarning("DesktopBridge: %s is written again; %ld line(s) were lost", path.c_str(), lost);
            lost = 0;
            reported = false;
            return;
        }
        ++lost;
        if (!reported)
            stage::logError("DesktopBridge: cannot write %s: %s; its lines are lost until it can", path.c_str(),
                            std::strerror(failure));
        reported = true;
    }
};

// Log lines are one per call; control characters in an event name would break that.
std::string oneLine(std::string s) {
    // Taking the byte as unsigned keeps UTF-8 bytes from 0x80 up, which would be negative as a
    // signed char and be replaced. "a\nb" becomes "a b".
    std::replace_if(
        s.begin(), s.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }, ' ');
    return s;
}

} // namespace

std::string DesktopBridge::defaultLogPath(const std::string& dataDir) {
    return (dataDir.empty() ? std::string(".") : dataDir) + "/host.log";
}

void DesktopBridge::install(bool showHosp, const std::string& logPath) {
    // Shared by both logging lambdas, so they count losses together and the log lives as long as
    // either is registered.
    auto log = std::make_shared<HostLog>();
    log->path = logPath;
    const char* cls = AdHelper::HOST_CLASS_PATH;
    HostBridge::registerStaticMethod(cls, "showHosp", "()Z",
                                     [showHosp](const ValueVector&) { return Value(showHosp); });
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
    // Class, name and signature must match those used in `install`.
    HostBridge::unregisterStaticMethod(cls, "showHosp", "()Z");
    HostBridge::unregisterStaticMethod(cls, "requestReview", "()V");
    HostBridge::unregisterStaticMethod(cls, "logEvent", "(Ljava/lang/String;)V");
}
