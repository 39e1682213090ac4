#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace stage::test {

/// Minimal sound files built in memory, with lengths known exactly, for probing and timing tests.
/// Their audio is silence; only the headers matter.
namespace sound {

inline void put16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
inline void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}
inline void put32be(std::string& s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
}

/// 16-bit PCM WAV with `frames` sample frames.
inline std::string wav(uint32_t rate, uint16_t channels, uint32_t frames) {
    uint32_t dataBytes = frames * channels * 2;
    std::string s = "RIFF";
    put32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);
    put16(s, channels);
    put32(s, rate);
    put32(s, rate * channels * 2);
    put16(s, channels * 2);
    put16(s, 16);
    s += "data";
    put32(s, dataBytes);
    s.append(dataBytes, '\0');
    return s;
}

/// MPEG-1 Layer III, 44.1 kHz stereo, 128 kbit/s: `frames` frames of 1152 samples (417 bytes each).
/// With `lameTag`, the first frame is an Info frame declaring `frames` audio frames and the encoder
/// delay and padding; `id3Bytes` > 0 puts an ID3v2 tag of that body size in front.
inline std::string mp3(int frames, bool lameTag = false, int delay = 0, int padding = 0, int id3Bytes = 0) {
    std::string s;
    if (id3Bytes > 0) {
        s += "ID3";
        s += '\x03';
        s += '\0';
        s += '\0';
        for (int shift = 21; shift >= 0; shift -= 7) s += static_cast<char>((id3Bytes >> shift) & 0x7F);
        s.append(static_cast<std::size_t>(id3Bytes), '\0');
    }
    auto frame = [] { return std::string("\xFF\xFB\x90\x00", 4) + std::string(413, '\0'); };
    if (lameTag) {
        std::string f = frame();
        std::string tag = "Info";
        put32be(tag, 1); // frame count present
        put32be(tag, static_cast<uint32_t>(frames));
        tag += "LAME3.100";
        tag.append(12, '\0'); // revision, VBR method, lowpass, peak, gains
        tag += static_cast<char>(delay >> 4);
        tag += static_cast<char>(((delay & 0x0F) << 4) | (padding >> 8));
        tag += static_cast<char>(padding & 0xFF);
        f.replace(36, tag.size(), tag);
        s += f;
    }
    for (int i = 0; i < frames; ++i) s += frame();
    return s;
}

inline std::string oggPage(uint32_t serial, uint64_t granule, const std::string& body) {
    std::string s = "OggS";
    s += '\0';
    s += '\0';
    put32(s, static_cast<uint32_t>(granule));
    put32(s, static_cast<uint32_t>(granule >> 32));
    put32(s, serial);
    put32(s, 0); // sequence
    put32(s, 0); // checksum, not checked by the probe
    s += '\x01';
    s += static_cast<char>(body.size());
    return s + body;
}

/// Ogg Vorbis whose last page ends at `samples` (per channel).
inline std::string oggVorbis(uint32_t rate, uint64_t samples) {
    std::string head = "\x01vorbis";
    put32(head, 0);
    head += '\x02';
    put32(head, rate);
    head.append(14, '\0');
    return oggPage(7, 0, head) + oggPage(7, samples / 2, "a") + oggPage(7, samples, "b");
}

/// Ogg Opus with a pre-skip; granules count 48 kHz samples including it.
inline std::string oggOpus(uint16_t preSkip, uint64_t granule) {
    std::string head = "OpusHead";
    head += '\x01';
    head += '\x01';
    put16(head, preSkip);
    put32(head, 48000);
    put16(head, 0);
    head += '\0';
    return oggPage(9, 0, head) + oggPage(9, granule, "a");
}

} // namespace sound
} // namespace stage::test
