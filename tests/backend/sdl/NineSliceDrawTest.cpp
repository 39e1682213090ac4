// A stretched nine-slice picture drawn by the software renderer: the caps keep their pixel width.
#include "backend/sdl/SdlRenderer.h"
#include "engine/render/Image.h"
#include "engine/services/FileUtils.h"
#include "engine/services/TextureCache.h"
#include "engine/ui/NineSliceSprite.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace stage;

// Each test gets an 80 × 50 offscreen renderer and its own picture folder. The texture cache and
// the file lookup are shared by the whole process, so SetUp points both at this fixture and
// TearDown points them away again.
class NineSliceDrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        renderer = SdlRenderer::createOffscreen(80, 50);
        ASSERT_TRUE(renderer);
        TextureCache::getInstance()->setRenderer(renderer.get());
        // 16 × 16: a 4-pixel red frame around a blue middle.
        Image picture(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Rows and columns 0 to 3 and 12 to 15 are red, which leaves an 8 × 8 blue middle
                // starting at 4. The insets {4, 4, 8, 8} in drawn() mark out that same middle, so
                // the two must change together.
                bool frame = x < 4 || y < 4 || x >= 12 || y >= 12;
                uint8_t* p = picture.at(x, y);
                p[0] = frame ? 255 : 0;
                p[2] = frame ? 0 : 255;
                p[3] = 255;
            }
        // The process id keeps test processes running at the same time from sharing, and then
        // deleting, one folder.
        dir = (std::filesystem::temp_directory_path() / ("lumaro-nine-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(picture.savePng(dir + "/frame.png"));
        FileUtils::getInstance()->setResourceRoot(dir);
    }
    void TearDown() override {
        // The cache was handed a bare pointer, so it is cleared here, while the renderer is still
        // alive; the fixture's members are destroyed only after TearDown.
        TextureCache::getInstance()->setRenderer(nullptr);
        FileUtils::getInstance()->setResourceRoot(".");
        std::filesystem::remove_all(dir);
    }
    // Draws the picture over 64 × 40 at (8, 5) and returns the frame.
    Image drawn(bool nineSlice) {
        NineSliceSprite* s = NineSliceSprite::create("frame.png");
        s->setScale9Enabled(nineSlice);
        s->setCapInsets({4, 4, 8, 8});
        s->setContentSize({64, 40});
        s->setPosition(8, 5);
        renderer->beginFrame({80, 50}, {80, 50}, Color4F(Color4B(0, 0, 0, 255)));
        s->visit(*renderer, AffineTransform::identity());
        renderer->endFrame();
        return renderer->readPixels();
    }
    // Red and blue of the pixel at world (x, y), y up.
    static std::pair<int, int> rb(const Image& img, int x, int y) {
        // Image rows run from the top, so world y 6 in the 50-pixel frame is row 43.
        const uint8_t* p = img.at(x, img.getHeight() - 1 - y);
        return {p[0], p[2]};
    }

    std::unique_ptr<SdlRenderer> renderer;
    std::string dir;
};

} // namespace

TEST_F(NineSliceDrawTest, CapsKeepTheirWidthWhenStretched) {
    Image img = drawn(true);
    if (const char* out = std::getenv("LUMARO_SHOT_DIR")) img.savePng(std::string(out) + "/nine-slice.png");
    using P = std::pair<int, int>;
    const P red{255, 0}, blue{0, 255};
    // The picture covers x 8 to 71 and y 5 to 44. Caps of 4 pixels put red at x 8 to 11 and 68 to
    // 71, and at y 5 to 8 and 41 to 44, so x 10 is red while (13, 10) and (66, 40) are already
    // blue.
    const struct {
        int x, y;
        P want;
        const char* where;
    } cases[] = {
        {9, 6, red, "bottom-left corner"}, {40, 7, red, "bottom edge"},
        {10, 25, red, "left edge"},        {69, 25, red, "right edge"},
        {40, 43, red, "top edge"},         {13, 10, blue, "just inside the corner"},
        {40, 25, blue, "middle"},          {66, 40, blue, "just inside the top-right corner"},
    };
    for (const auto& c : cases) {
        P got = rb(img, c.x, c.y);
        EXPECT_NEAR(got.first, c.want.first, 40) << c.where;
        EXPECT_NEAR(got.second, c.want.second, 40) << c.where;
    }
    // Stretched as a whole, the frame grows with the picture: 4 × 4 = 16 pixels wide at the left.
    Image whole = drawn(false);
    // x 18 lies 10 pixels in from the left edge: inside the 16-pixel stretched frame, but well
    // past the 4-pixel cap of the nine-slice picture.
    EXPECT_NEAR(rb(whole, 18, 25).first, 255, 40);
    EXPECT_NEAR(rb(img, 18, 25).second, 255, 40);
}
