#pragma once

/// Calls into the host application through the engine's host bridge. Each call looks the host's
/// static method up by class path, name and signature; when the host has no such method the call
/// gives the default below and does nothing else. Main thread only; each call returns when the
/// host's method returns.
class AdHelper {
  public:
    /// The host class whose static methods the game calls.
    static constexpr const char* HOST_CLASS_PATH = "lumaro/host/HostActivity";

    /// "showHosp" "()Z": whether a level starts in the hospital (true) or the kitchen. Default true.
    static bool showHosp();
    /// "requestReview" "()V": asks the host to offer the store review. No call when missing.
    static void requestReview();
    /// "logEvent" "(Ljava/lang/String;)V": one analytics event (UTF-8 name). No call when missing;
    /// a null name sends "".
    static void logEvent(const char* name);
};
