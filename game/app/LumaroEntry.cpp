/*
 * Exports an unmangled symbol through which the host obtains its GameApplication.
 */
#include "game/app/LumaroEntry.h"

#include "game/app/GameApplication.h"

#include <new>

extern "C" __attribute__((visibility("default"))) stage::Application* lumaroCreateApplication() {
    return new (std::nothrow) GameApplication();
}
