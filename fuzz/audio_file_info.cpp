// libFuzzer target: the sound-length probe must give a length or a reason for any bytes.
#include "engine/services/AudioFileInfo.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto info = stage::AudioFileInfo::probe(data, size, &error);
    if (!info && error.empty()) std::abort(); // a refusal must say why
    if (info && (info->sampleFrames < 0 || info->seconds() < 0)) std::abort();
    return 0;
}
