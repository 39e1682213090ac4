/*
 * Checks decoding of pictures embedded in particle files, from Base64 through gzip to PNG. The
 * fixtures build a valid text, and the failure cases damage it at one stage at a time, so that
 * each stage must report its own reason.
 */
#include "engine/scene/ParticleSystemTexture.h"
#include "ParticleFixtures.h"

#include <gtest/gtest.h>

using stage::Image;
using stage::ParticleSystemTexture;

using particle_fixtures::base64;
using particle_fixtures::gzip;
using particle_fixtures::pngBytes;

TEST(ParticleSystemTexture, DecodesEmbeddedGzipPngWithLineBreaks) {
    std::string text = base64(gzip(pngBytes()));
    // Gzip data starts with the bytes 1F 8B 08, which Base64 writes as "H4sI".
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
    // The replacement is still a valid Base64 character, so the fault can only surface after that
    // stage.
    flipped[good.size() / 2] = flipped[good.size() / 2] == 'A' ? 'B' : 'A'; // a changed byte mid-stream
    std::vector<uint8_t> tiff = {'M', 'M', 0, '*', 0, 0, 0, 8, 1, 2, 3, 4};
    // Cutting 5 characters leaves a remainder of 3, which breaks the groups of four. Cutting 9
    // bytes removes the 8-byte gzip trailer and one byte of the stream.
    struct Case {
        const char* what;
        std::string text;
        const char* expected;
    } cases[] = {
        {"bad character", good.substr(0, 8) + "*" + good.substr(9), "bad character at offset 8"},
        {"cut Base64", good.substr(0, good.size() - 5), "not a multiple of 4"},
        {"cut stream", base64(std::vector<uint8_t>(packed.begin(), packed.end() - 9)), "cut short"},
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
        // A failed decode must leave no partial picture behind.
        EXPECT_TRUE(img.isEmpty()) << c.what;
    }
}
