// libFuzzer target: the property-list reader must return a value or an error for any bytes, and
// whatever it reads must survive the writer and read back equal.
#include "engine/services/PlistReader.h"
#include "engine/services/PlistWriter.h"
#include "fuzz/ValueNaN.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto value = stage::PlistReader::parse(reinterpret_cast<const char*>(data), size, &error);
    if (!value) {
        if (error.empty()) std::abort(); // a refusal must say why
        return 0;
    }
    // Strings the writer refuses (control characters from character references) are fine to skip.
    auto text = stage::PlistWriter::write(*value);
    if (!text) return 0;
    auto again = stage::PlistReader::parse(*text, &error);
    if (!again) std::abort();
    if (!hasNaN(*value) && !(*again == *value)) std::abort();
    return 0;
}
