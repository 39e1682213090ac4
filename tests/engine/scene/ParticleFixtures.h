/*
 * Builds test data for particle textures and particle files. The pieces are meant to be nested:
 * pngBytes makes a small known picture, gzip compresses it, base64 turns the result into text, and
 * plist wraps key lines into a complete document. Nothing is shared between calls, though pngBytes
 * goes through a temporary file, which it deletes once read.
 */
#pragma once
// Pictures as particle files embed them: PNG bytes, gzip, Base64.

#include "engine/render/Image.h"
#include "support/TempPath.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace particle_fixtures {

inline std::vector<uint8_t> gzip(const std::vector<uint8_t>& in) {
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    // Adding 16 to the 15-bit window makes zlib write a gzip header and trailer instead of a zlib
    // one.
    deflateInit2(&zs, 9, Z_DEFLATED, 16 + 15, 8, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> out(deflateBound(&zs, in.size()) + 32);
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    // A single Z_FINISH call is enough because the buffer is at least deflateBound long.
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

inline std::string base64(const std::vector<uint8_t>& in) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < in.size(); i += 3) {
        // Three bytes are packed into 24 bits and cut into four 6-bit indices. The lone byte 77
        // gives 19 and 16, so the text is "TQ==".
        uint32_t n = static_cast<uint32_t>(in[i]) << 16;
        if (i + 1 < in.size()) n |= static_cast<uint32_t>(in[i + 1]) << 8;
        if (i + 2 < in.size()) n |= in[i + 2];
        out += k[(n >> 18) & 63];
        out += k[(n >> 12) & 63];
        out += i + 1 < in.size() ? k[(n >> 6) & 63] : '=';
        out += i + 2 < in.size() ? k[n & 63] : '=';
    }
    return out;
}

inline std::vector<uint8_t> pngBytes() {
    stage::Image img(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            uint8_t* p = img.at(x, y);
            // Red follows x and green follows y, so pixel (2, 1) is (160, 100, 200, 255) and a
            // swapped axis shows.
            p[0] = static_cast<uint8_t>(80 * x);
            p[1] = static_cast<uint8_t>(100 * y);
            p[2] = 200;
            p[3] = 255;
        }
    std::string path = support::uniqueTempPath("particle_texture_fixture.png");
    EXPECT_TRUE(img.savePng(path));
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return bytes;
}

/// A particle property list from key/value lines ("<key>k</key><real>v</real>" pairs given as text).
inline std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n" + body + "</dict></plist>\n";
}

} // namespace particle_fixtures
