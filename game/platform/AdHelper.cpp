/*
 * Nothing is cached: each call looks its host method up again, and the signature passed must agree
 * with how the result is read, as "()Z" does with asBool.
 */
#include "game/platform/AdHelper.h"

#include "engine/platform/HostBridge.h"

using stage::HostBridge;

bool AdHelper::showHosp() {
    HostBridge::Method method = HostBridge::findStaticMethod(HOST_CLASS_PATH, "showHosp", "()Z");
    if (!method) return true;
    return method({}).asBool();
}

void AdHelper::requestReview() {
    HostBridge::Method method = HostBridge::findStaticMethod(HOST_CLASS_PATH, "requestReview", "()V");
    if (method) method({});
}

void AdHelper::logEvent(const char* name) {
    HostBridge::Method method = HostBridge::findStaticMethod(HOST_CLASS_PATH, "logEvent", "(Ljava/lang/String;)V");
    // A std::string cannot be built from a null pointer, so null is replaced before the Value is
    // made.
    if (method) method({stage::Value(std::string(name ? name : ""))});
}
