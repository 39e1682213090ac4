#include "engine/scene/ParticleSystemTexture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

using stage::Image;
using stage::ParticleSystemTexture;

namespace {

std::vector<uint8_t> gzip(const std::vector<uint8_t>& in) {
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    deflateInit2(&zs, 9, Z_DEFLATED, 16 + 15, 8, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> out(deflateBound(&zs, in.size()) + 32);
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

std::string base64(const std::vector<uint8_t>& in) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < in.size(); i += 3) {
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

std::vector<uint8_t> pngBytes() {
    Image img(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            uint8_t* p = img.at(x, y);
            p[0] = static_cast<uint8_t>(80 * x);
            p[1] = static_cast<uint8_t>(100 * y);
            p[2] = 200;
            p[3] = 255;
        }
    std::string path = testing::TempDir() + "particle_texture_fixture.png";
    EXPECT_TRUE(img.savePng(path));
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return bytes;
}

} // namespace

TEST(ParticleSystemTexture, DecodesEmbeddedGzipPngWithLineBreaks) {
    std::string text = base64(gzip(pngBytes()));
    ASSERT_EQ(text.rfind("H4sI", 0), 0u);
    text.insert(10, "\n  ");
    Image img;
    std::string error;
    ASSERT_TRUE(ParticleSystemTexture::decode(text, "fx.plist", img, &error)) << error;
    EXPECT_EQ(img.getWidth(), 3);
    EXPECT_EQ(img.getHeight(), 2);
    EXPECT_EQ(img.at(2, 1)[0], 160);
    EXPECT_EQ(img.at(2, 1)[1], 100);
}

TEST(ParticleSystemTexture, DamagedDataGivesTheReason) {
    const std::vector<uint8_t> packed = gzip(pngBytes());
    const std::string good = base64(packed);
    std::string flipped = good;
    flipped[good.size() / 2] = flipped[good.size() / 2] == 'A' ? 'B' : 'A'; // a changed byte mid-stream
    std::vector<uint8_t> tiff = {'M', 'M', 0, '*', 0, 0, 0, 8, 1, 2, 3, 4};
    struct Case {
        const char* what;
        std::string text;
        const char* expected;
    } cases[] = {
        {"bad character", good.substr(0, 8) + "*" + good.substr(9), "bad character at offset 8"},
        {"cut Base64", good.substr(0, good.size() - 5), "not a multiple of 4"},
        {"cut stream", base64(std::vector<uint8_t>(packed.begin(), packed.end() - 9)),
         "cut short"},
        {"changed byte", flipped, "fx.plist: textureImageData:"},
        {"not gzip", base64(pngBytes()), "not gzip data"},
        {"TIFF", base64(gzip(tiff)), "TIFF, which is not supported"},
        {"unknown picture", base64(gzip({1, 2, 3, 4, 5, 6, 7, 8})), "neither PNG nor TIFF"},
        {"empty", "", "not gzip data"},
    };
    for (const auto& c : cases) {
        Image img;
        std::string error;
        EXPECT_FALSE(ParticleSystemTexture::decode(c.text, "fx.plist", img, &error)) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(img.isEmpty()) << c.what;
    }
}
