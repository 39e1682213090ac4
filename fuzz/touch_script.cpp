// libFuzzer target: the touch-script reader gives steps or "name:line: reason" for any bytes, and the steps
// it gives are in frame order with a known phase, a sane finger and finite coordinates.
#include "host/TouchScript.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto script = lumaro_host::TouchScript::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt",
                                                  &error);
    if (!script) {
        if (error.rfind("fuzz.txt:", 0) != 0) std::abort(); // a refusal names the file and line
        return 0;
    }
    long last = -1;
    for (const lumaro_host::TouchStep& s : script->steps()) {
        if (s.frame < last || s.id < 0 || s.id > 1000 || !std::isfinite(s.x) || !std::isfinite(s.y)) std::abort();
        last = s.frame;
    }
    if (script->takeFrame(last).size() != script->steps().size()) std::abort();
    return 0;
}
