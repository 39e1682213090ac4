#include "content/Mp3Reader.h"

#include "content/ReadFile.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdarg>

namespace content {
namespace {

void quiet(const char*, va_list) {}

// Where the last MPEG-1 Layer III frame starts and how long it is (0 when the frames cannot be walked).
std::pair<size_t, size_t> lastFrame(const std::string& b) {
    static const int kKbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int kRates[] = {44100, 48000, 32000, 0};
    size_t at = 0, last = 0, lastLength = 0;
    while (at + 4 <= b.size()) {
        const auto* h = reinterpret_cast<const unsigned char*>(b.data() + at);
        if (h[0] != 0xFF || (h[1] & 0xFE) != 0xFA) break;
        const int kbps = kKbps[h[2] >> 4], rate = kRates[(h[2] >> 2) & 3];
        if (!kbps || !rate) break;
        const size_t length = size_t(144 * kbps * 1000 / rate + ((h[2] >> 1) & 1));
        if (at + length > b.size()) break;
        last = at, lastLength = length;
        at += length;
    }
    return {last, lastLength};
}

} // namespace

std::vector<float> readMp3(const std::string& path, std::string* error) {
    std::string bytes;
    if (!readWholeFile(path, bytes)) {
        if (error) *error = "cannot read " + path;
        return {};
    }
    hip_t hip = hip_decode_init();
    if (!hip) {
        if (error) *error = "cannot start the MP3 decoder";
        return {};
    }
    // The copies behind the file upset the decoder's reservoir; it says so, and that is expected.
    hip_set_errorf(hip, quiet);
    hip_set_msgf(hip, quiet);
    hip_set_debugf(hip, quiet);
    // The decoder holds the last frames back until more data follows: repeat the last frame a few times
    // behind the file to push them out (what those copies decode to is cut off below).
    const auto [last, lastLength] = lastFrame(bytes);
    const size_t realSize = bytes.size();
    if (lastLength)
        for (int i = 0; i < 4; ++i) bytes += bytes.substr(last, lastLength);
    std::vector<float> out;
    short left[1152 * 2], right[1152 * 2];
    mp3data_struct info{};
    int delay = -1, padding = -1;
    bool broken = false;
    constexpr size_t kChunk = 1024;
    for (size_t at = 0; at < bytes.size() && !broken; at += kChunk) {
        auto* data = reinterpret_cast<unsigned char*>(bytes.data() + at);
        size_t len = std::min(kChunk, bytes.size() - at);
        for (;;) {
            const int n = hip_decode1_headersB(hip, data, len, left, right, &info, &delay, &padding);
            len = 0;
            if (n < 0) broken = true;
            if (n <= 0) break;
            for (int i = 0; i < n; ++i) out.push_back(left[i] / 32768.0f);
        }
    }
    hip_decode_exit(hip);
    if (broken || out.empty() || realSize == 0) {
        if (error) *error = path + " is not a decodable MP3";
        return {};
    }
    if (delay >= 0 && padding >= 0 && info.nsamp > 0) {
        // The decoder adds 529 samples of its own before the encoder's delay; the padding already counts them.
        const size_t start = std::min(out.size(), size_t(delay) + 529);
        const size_t total = size_t(info.nsamp),
                     length = total > size_t(delay + padding) ? total - size_t(delay + padding) : 0;
        out.erase(out.begin(), out.begin() + long(start));
        out.resize(length, 0.0f);
    }
    return out;
}

} // namespace content
