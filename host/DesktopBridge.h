#pragma once

#include <string>

/// The desktop host's answers to the game's host calls, registered in the engine's host bridge under
/// the game's host class: "showHosp" "()Z" answers the `--show-hosp` setting; "requestReview" "()V" and
/// "logEvent" "(Ljava/lang/String;)V" append one line each ("requestReview", "logEvent <name>") to a
/// log file, so runs can be checked afterwards.
class DesktopBridge {
  public:
    /// Registers the three methods. `logPath` is the log file (created on the first line; its folder
    /// must exist). A log that cannot be written is reported once and the call still returns.
    static void install(bool showHosp, const std::string& logPath);
    /// Removes the three methods again.
    static void uninstall();
    /// "<dataDir>/host.log".
    static std::string defaultLogPath(const std::string& dataDir);
};
