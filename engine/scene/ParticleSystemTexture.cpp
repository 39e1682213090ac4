/*
 * Unpacks an embedded picture in stages, each fed by the one before: Base64 text to packed bytes,
 * packed bytes to raw bytes, raw bytes to an Image. decode() runs the chain and stops at the first
 * stage that fails, putting the file's name before that stage's reason. decodeBase64() and
 * inflate() keep no state between calls and clear their output before they start.
 */
#include "engine/scene/ParticleSystemTexture.h"

#include <zlib.h>

#include <cstring>

namespace stage {

namespace {

// Sextet value of every byte: 0..63, -1 for whitespace, -2 for '=', -3 for anything else.
struct Base64Table {
    // Indexed by unsigned char, so bytes from 0x80 up do not become negative indices. The
    // constructor fills in -3 first and then overwrites the known characters; kBase64 is built
    // this way at compile time.
    int8_t value[256];
    constexpr Base64Table() : value() {
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (auto& v : value) v = -3;
        for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(alphabet[i])] = static_cast<int8_t>(i);
        for (char w : {' ', '\n', '\r', '\t'}) value[static_cast<unsigned char>(w)] = -1;
        value[static_cast<unsigned char>('=')] = -2;
    }
};
constexpr Base64Table kBase64;

} // namespace

bool ParticleSystemTexture::decodeBase64(const std::string& text, std::vector<uint8_t>& out, std::string* error) {
    out.clear();
    // Four characters carry three bytes, so this is enough for text of full length.
    out.reserve(text.size() / 4 * 3);
    uint32_t acc = 0;
    int bits = 0;
    std::size_t symbols = 0, padding = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int v = kBase64.value[static_cast<unsigned char>(text[i])];
        if (v == -1) continue;
        if (v == -2) {
            ++padding;
            continue;
        }
        if (v < 0 || padding > 0) {
            if (error)
                *error = std::string(v < 0 ? "Base64 text has a bad character"
                                           : "Base64 text goes on after its '=' padding") +
                         " at offset " + std::to_string(i);
            return false;
        }
        ++symbols;
        // Old bits pile up above the ones still needed and fall off the top. For "TQ==" the values
        // 19 and 16 give 1232 with 12 bits; shifting out the 4 spare bits leaves 77, the letter M.
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(acc >> bits));
        }
    }
    // Whitespace is not counted, padding is. "TQ==" counts 2 + 2 and passes; "A===" also adds up
    // to 4 but has too much padding. Empty text passes and gives no bytes.
    if ((symbols + padding) % 4 != 0 || padding > 2) {
        if (error)
            *error = "Base64 text is " + std::to_string(symbols + padding) +
                     " characters long, not a multiple of 4 (damaged or cut short)";
        return false;
    }
    return true;
}

bool ParticleSystemTexture::inflate(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, std::string* error) {
    out.clear();
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    // 15 is zlib's largest window, so streams packed with any smaller one open as well.
    if (inflateInit2(&zs, 32 + 15) != Z_OK) { // 32: detect gzip or zlib headers
        if (error) *error = "cannot start inflating";
        return false;
    }
    // zlib's input pointer is not const by default, but inflating does not write through it.
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    out.resize(std::max<std::size_t>(in.size() * 4, 4096));
    int rc = Z_OK;
    while (true) {
        // Set anew in each pass, because resize() may have moved the buffer; total_out says how
        // much of it is already filled.
        zs.next_out = out.data() + zs.total_out;
        zs.avail_out = static_cast<uInt>(out.size() - zs.total_out);
        rc = ::inflate(&zs, Z_NO_FLUSH);
        if (rc == Z_STREAM_END) break;
        if (rc == Z_BUF_ERROR && zs.avail_in == 0 && zs.avail_out != 0) break; // input ended early
        // Z_BUF_ERROR is not fatal here: it can just mean that the output is full, and the growth
        // below deals with that.
        if (rc != Z_OK && rc != Z_BUF_ERROR) break;
        if (zs.avail_out == 0) {
            // Output doubles, as in 4096 to 8192, until it reaches the limit. Z_MEM_ERROR then
            // marks this case for the message below.
            if (out.size() >= kMaxInflatedBytes) {
                rc = Z_MEM_ERROR;
                break;
            }
            out.resize(std::min(out.size() * 2, kMaxInflatedBytes));
        }
    }
    // Copied while the stream is still open. Every break leads here, so inflateEnd() is called
    // once whatever the result.
    std::string reason = zs.msg ? zs.msg : "";
    std::size_t total = zs.total_out;
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        if (error) {
            if (rc == Z_MEM_ERROR)
                *error = "compressed data inflates past " + std::to_string(kMaxInflatedBytes) + " bytes";
            else if (!reason.empty()) *error = "compressed data is damaged (" + reason + ")";
            else *error = "compressed data is cut short";
        }
        out.clear();
        return false;
    }
    // Cuts off the unused tail of the last doubling.
    out.resize(total);
    return true;
}

bool ParticleSystemTexture::decode(const std::string& text, const std::string& name, Image& out, std::string* error) {
    // Cleared first, so a failure before the PNG stage leaves an empty image, not the caller's old
    // one.
    out = Image();
    auto fail = [&](const std::string& reason) {
        if (error) *error = name + ": textureImageData: " + reason;
        return false;
    };
    std::vector<uint8_t> packed, raw;
    std::string why;
    if (!decodeBase64(text, packed, &why)) return fail(why);
    // 1f 8b starts a gzip stream and 78 a common zlib one. The size test comes first because both
    // bytes are read.
    if (packed.size() < 2 || !((packed[0] == 0x1f && packed[1] == 0x8b) || packed[0] == 0x78))
        return fail("not gzip data");
    if (!inflate(packed, raw, &why)) return fail(why);
    // Sniffed before decoding so that a TIFF gets a message of its own.
    std::string format = Image::sniffFormat(raw.data(), raw.size());
    if (format == "tiff") return fail("the embedded picture is a TIFF, which is not supported; embed a PNG instead");
    if (format != "png") return fail("the embedded picture is neither PNG nor TIFF");
    if (!out.decodePng(raw.data(), raw.size(), name + " (textureImageData)"))
        return fail("the embedded PNG cannot be decoded");
    return true;
}

} // namespace stage
