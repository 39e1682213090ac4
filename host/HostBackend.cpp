#include "host/HostBackend.h"

#include "host/HeadlessBackend.h"
#include "host/HostOptions.h"
#include "host/WindowBackend.h"

namespace lumaro_host {

// The one place the backend is chosen.
std::unique_ptr<HostBackend> HostBackend::create(const HostOptions& o, std::string* error) {
    if (o.headless) {
        auto b = HeadlessBackend::create(o.windowWidth, o.windowHeight);
        if (!b && error) *error = "cannot make the offscreen renderer";
        return b;
    }
    return WindowBackend::create(o.windowWidth, o.windowHeight, error);
}

} // namespace lumaro_host
