/*
 * Works out a sound's length, sample rate and channel count from its raw bytes without decoding
 * them. `probeFile` loads the file and hands it to `probe`, which picks a parser by the leading
 * bytes and falls back to MP3, the one format here without a fixed signature. The parsers step
 * through frames, chunks or pages, compare lengths with `n` before reading, and share no state. A
 * failure travels back as nullopt with a reason.
 */
#include "engine/services/AudioFileInfo.h"

#include "engine/services/FileUtils.h"

#include <cstring>

namespace stage {

namespace {

// The casts come before the shifts because a byte is promoted to int, where 0x80 or more shifted
// by 24 would reach the sign bit. The caller makes sure four bytes are readable.
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t le32(const uint8_t* p) { return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]; }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[1] << 8 | p[0]); }
uint64_t le64(const uint8_t* p) { return uint64_t(le32(p + 4)) << 32 | le32(p); }

// `length` is the whole frame in bytes, header included, so a frame's offset plus `length` is
// where the next one starts. `samples` counts per channel.
struct MpegFrame {
    int version = 0; // 1, 2, or 25 for MPEG 2.5
    int layer = 0;
    int sampleRate = 0;
    int samples = 0;
    int length = 0;
    bool mono = false;
};

// Needs four readable bytes. Example: FF FB 90 00 gives version bits 3 (MPEG 1), layer bits 1
// (Layer III), bitrate index 9 (128 kbit/s) and rate index 0 (44100 Hz), so the length is 144 *
// 128000 / 44100 = 417 bytes, or 418 with the padding bit set.
bool parseMpegHeader(const uint8_t* p, MpegFrame& f) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    int ver = (p[1] >> 3) & 3, layerBits = (p[1] >> 1) & 3;
    int brIndex = p[2] >> 4, srIndex = (p[2] >> 2) & 3, pad = (p[2] >> 1) & 1;
    // Bitrate index 0 leaves the rate unstated, so no length could be computed; the other values
    // are reserved or invalid. The test also keeps the lookups below in range, as the rows have 15
    // entries and `rates` has three columns.
    if (ver == 1 || layerBits == 0 || brIndex == 0 || brIndex == 15 || srIndex == 3) return false;
    static const int bitrates[2][3][15] = {{{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
                                            {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
                                            {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
                                           {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
                                            {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
                                            {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static const int rates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
    f.version = ver == 3 ? 1 : ver == 2 ? 2 : 25;
    f.layer = 4 - layerBits;
    f.sampleRate = rates[ver == 3 ? 0 : ver == 2 ? 1 : 2][srIndex];
    // The first table serves MPEG 1, the second both lower versions. Entries are in kbit/s, hence
    // the factor of 1000.
    int bitrate = bitrates[f.version == 1 ? 0 : 1][f.layer - 1][brIndex] * 1000;
    f.mono = (p[3] >> 6) == 3;
    if (f.layer == 1) {
        f.samples = 384;
        f.length = (12 * bitrate / f.sampleRate + pad) * 4;
    } else if (f.layer == 2 || f.version == 1) {
        f.samples = 1152;
        f.length = 144 * bitrate / f.sampleRate + pad;
    } else {
        // Layer III of the lower versions holds half as many samples, so the factor halves too: 64
        // kbit/s at 22050 Hz gives 208 bytes.
        f.samples = 576;
        f.length = 72 * bitrate / f.sampleRate + pad;
    }
    return f.length >= 4;
}

// Bitrate and padding are not compared, since they may change from frame to frame within one
// stream.
bool sameStream(const MpegFrame& a, const MpegFrame& b) {
    return a.version == b.version && a.layer == b.layer && a.sampleRate == b.sampleRate;
}

// Skips leading tags, finds the first believable frame, then counts frames to the end of the run.
// A tag inside the first frame can replace that count and supply the samples to trim.
std::optional<AudioFileInfo> probeMp3(const uint8_t* d, std::size_t n, std::string& error) {
    std::size_t pos = 0;
    // ID3v2 tags may repeat; each gives its size as a synch-safe integer.
    while (pos + 10 <= n && std::memcmp(d + pos, "ID3", 3) == 0) {
        const uint8_t* h = d + pos;
        if ((h[6] | h[7] | h[8] | h[9]) & 0x80) break;
        // Each byte carries seven bits, so 00 00 02 01 means 2 * 128 + 1 = 257. The size leaves
        // out the ten-byte tag header and the optional ten-byte footer, both added below. A size
        // beyond the file just makes the search below find nothing.
        std::size_t size = std::size_t(h[6]) << 21 | std::size_t(h[7]) << 14 | std::size_t(h[8]) << 7 | h[9];
        pos += 10 + size + ((h[5] & 0x10) ? 10 : 0);
    }
    // The first frame is one whose successor also starts with a matching header (or that ends the file).
    MpegFrame first;
    // `n` stands for "not found"; a real start is at least four bytes before it.
    std::size_t start = n;
    for (; pos + 4 <= n; ++pos) {
        if (!parseMpegHeader(d + pos, first)) continue;
        std::size_t next = pos + static_cast<std::size_t>(first.length);
        MpegFrame second;
        // Sound data or junk can imitate a single header by chance, so the next header has to
        // agree as well.
        if (next == n || (next + 4 <= n && parseMpegHeader(d + next, second) && sameStream(first, second))) {
            start = pos;
            break;
        }
    }
    if (start == n) {
        error = "no MPEG audio frames found";
        return std::nullopt;
    }
    int64_t frames = 0;
    std::size_t p = start;
    MpegFrame f;
    // Counting stops at the first bytes that do not continue the stream, such as a trailing tag,
    // and leaves out a last frame that is cut off.
    while (p + 4 <= n && parseMpegHeader(d + p, f) && sameStream(first, f) &&
           p + static_cast<std::size_t>(f.length) <= n) {
        ++frames;
        p += static_cast<std::size_t>(f.length);
    }
    if (frames == 0) {
        error = "MPEG audio frame is cut short";
        return std::nullopt;
    }

    int64_t delay = 0, padding = 0;
    // The tag sits after the four header bytes and the Layer III side information, whose size
    // depends on version and channel mode. For MPEG 1 stereo that is 4 + 32 = 36 bytes into the
    // frame.
    std::size_t side = first.version == 1 ? (first.mono ? 17 : 32) : (first.mono ? 9 : 17);
    std::size_t tag = start + 4 + side;
    std::size_t frameEnd = start + static_cast<std::size_t>(first.length);
    if (first.layer == 3 && tag + 8 <= frameEnd &&
        (std::memcmp(d + tag, "Xing", 4) == 0 || std::memcmp(d + tag, "Info", 4) == 0)) {
        // The tag frame holds no audio.
        --frames;
        uint32_t flags = be32(d + tag + 4);
        std::size_t q = tag + 8;
        // A stored count replaces the one from the walk; without it the walked count, less the tag
        // frame, stands.
        if ((flags & 1) && q + 4 <= frameEnd) frames = be32(d + q);
        // The optional fields follow each other in flag order, and an absent one takes no room.
        // With all four present they fill 4 + 4 + 100 + 4 = 112 bytes.
        q += (flags & 1 ? 4 : 0) + (flags & 2 ? 4 : 0) + (flags & 4 ? 100 : 0) + (flags & 8 ? 4 : 0);
        if (q + 24 <= frameEnd && (std::memcmp(d + q, "LAME", 4) == 0 || std::memcmp(d + q, "Lavc", 4) == 0 ||
                                   std::memcmp(d + q, "Lavf", 4) == 0)) {
            const uint8_t* g = d + q + 21;
            // Delay and padding are 12 bits each, packed into three bytes: 24 04 5C gives a delay
            // of 0x240 = 576 and a padding of 0x45C = 1116.
            delay = (g[0] << 4) | (g[1] >> 4);
            padding = ((g[1] & 0x0F) << 8) | g[2];
        }
    } else if (first.layer == 3 && start + 4 + 32 + 18 <= frameEnd && std::memcmp(d + start + 36, "VBRI", 4) == 0) {
        --frames;
        frames = be32(d + start + 36 + 14);
    }
    AudioFileInfo info;
    info.format = AudioFileInfo::Format::Mp3;
    info.sampleRate = first.sampleRate;
    info.channels = first.mono ? 1 : 2;
    // 100 frames of 1152 samples with delay 576 and padding 1116 leave 113508. Trimming more than
    // there is gives 0, not a negative length.
    int64_t total = frames * first.samples - delay - padding;
    info.sampleFrames = total > 0 ? total : 0;
    return info;
}

// Walks the chunks after the 12-byte RIFF header. The `fmt ` chunk has to come before `data`,
// because the frame count is worked out as soon as `data` is met.
std::optional<AudioFileInfo> probeWav(const uint8_t* d, std::size_t n, std::string& error) {
    std::size_t pos = 12;
    int channels = 0, rate = 0, blockAlign = 0, format = 0;
    while (pos + 8 <= n) {
        const uint8_t* c = d + pos;
        std::size_t size = le32(c + 4);
        std::size_t body = pos + 8;
        if (std::memcmp(c, "fmt ", 4) == 0) {
            if (size < 16 || body + 16 > n) break;
            format = le16(d + body);
            channels = le16(d + body + 2);
            // A rate too large for int turns negative here and is refused by the `rate <= 0` test.
            rate = static_cast<int>(le32(d + body + 4));
            blockAlign = le16(d + body + 12);
        } else if (std::memcmp(c, "data", 4) == 0) {
            if (blockAlign == 0 || rate <= 0 || channels == 0) {
                error = "WAV data before a valid fmt chunk";
                return std::nullopt;
            }
            if (format != 1 && format != 3 && format != 6 && format != 7 && format != 0xFFFE) {
                error = "unsupported WAV encoding " + std::to_string(format);
                return std::nullopt;
            }
            // Streaming writers leave the size open; count what is there.
            std::size_t available = n - body;
            if (size > available) size = available;
            AudioFileInfo info;
            info.format = AudioFileInfo::Format::Wav;
            info.sampleRate = rate;
            info.channels = channels;
            // For 16-bit stereo `blockAlign` is 4, so 176400 bytes are 44100 frames. A partial
            // frame at the end is dropped.
            info.sampleFrames = static_cast<int64_t>(size / static_cast<std::size_t>(blockAlign));
            return info;
        }
        if (size > n - body) break;
        // Chunks start at even offsets, so an odd size is followed by one filler byte that the
        // size does not count.
        pos = body + size + (size & 1);
    }
    error = "WAV file has no fmt and data chunks";
    return std::nullopt;
}

// Takes the codec, channels and rate from the first page, then keeps the last granule position of
// that same stream. A page that is cut short ends the walk, and what was read before it still
// counts.
std::optional<AudioFileInfo> probeOgg(const uint8_t* d, std::size_t n, std::string& error) {
    AudioFileInfo info;
    bool known = false;
    uint32_t serial = 0;
    int64_t preSkip = 0;
    int64_t lastGranule = -1;
    std::size_t pos = 0;
    while (pos + 27 <= n && std::memcmp(d + pos, "OggS", 4) == 0) {
        const uint8_t* page = d + pos;
        std::size_t segs = page[26];
        if (pos + 27 + segs > n) break;
        std::size_t body = 0;
        // The segment table lists the pieces of the page body, so their sum is its size, at most
        // 255 * 255 = 65025 bytes.
        for (std::size_t i = 0; i < segs; ++i) body += page[27 + i];
        std::size_t data = pos + 27 + segs;
        if (data + body > n) break;
        uint32_t pageSerial = le32(page + 14);
        if (!known) {
            serial = pageSerial;
            if (body >= 16 && std::memcmp(d + data, "\x01vorbis", 7) == 0) {
                info.format = AudioFileInfo::Format::OggVorbis;
                info.channels = d[data + 11];
                info.sampleRate = static_cast<int>(le32(d + data + 12));
            } else if (body >= 19 && std::memcmp(d + data, "OpusHead", 8) == 0) {
                info.format = AudioFileInfo::Format::OggOpus;
                info.channels = d[data + 9];
                preSkip = le16(d + data + 10);
                info.sampleRate = 48000; // Opus granules always count 48 kHz samples
            } else {
                error = "Ogg stream is neither Vorbis nor Opus";
                return std::nullopt;
            }
            known = true;
        } else if (pageSerial == serial) {
            uint64_t g = le64(page + 6);
            // All ones means that no packet ends on this page, so the earlier position stays.
            if (g != ~uint64_t(0)) lastGranule = static_cast<int64_t>(g);
        }
        pos = data + body;
    }
    if (!known || info.sampleRate <= 0) {
        error = "Ogg file has no readable header";
        return std::nullopt;
    }
    if (lastGranule < 0) {
        error = "Ogg file holds no audio pages";
        return std::nullopt;
    }
    // An Opus position includes the samples to drop at the start: 480312 with a pre-skip of 312
    // leaves 480000, ten seconds. For Vorbis `preSkip` stays 0.
    int64_t total = lastGranule - preSkip;
    info.sampleFrames = total > 0 ? total : 0;
    return info;
}

} // namespace

// The length tests come first so that the comparisons stay inside the data. `*error` is written
// only on failure.
std::optional<AudioFileInfo> AudioFileInfo::probe(const uint8_t* data, std::size_t size, std::string* error) {
    std::string reason;
    std::optional<AudioFileInfo> info;
    if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0)
        info = probeWav(data, size, reason);
    else if (size >= 4 && std::memcmp(data, "OggS", 4) == 0) info = probeOgg(data, size, reason);
    else if (size >= 4) info = probeMp3(data, size, reason);
    else reason = "file too short to be a sound";
    if (!info && error) *error = reason;
    return info;
}

// The whole file is needed, since the Ogg length is on the last page and MP3 frames may have to be
// counted to the end. Reasons from `readFile` begin with the path; those from `probe` do not.
std::optional<AudioFileInfo> AudioFileInfo::probeFile(const std::string& fullPath, std::string* error) {
    std::string bytes;
    if (!FileUtils::readFile(fullPath, bytes, error)) return std::nullopt;
    return probe(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
}

} // namespace stage
