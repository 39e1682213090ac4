/*
 * Tests the headless renderer's two duties: loading textures from real files, with errors logged
 * for unreadable ones, and recording draws with their clip depth and bounds for each frame.
 */
#include "support/LogCapture.h"
#include "support/TempPath.h"

#include "backend/headless/HeadlessRenderer.h"
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(HeadlessRenderer, PicturesGetTheirSizeFromTheFileAndBadOnesAreNamed) {
    const fs::path dir = support::uniqueTempPath("headless-renderer");
    fs::create_directories(dir);
    stage::Image img(30, 20);
    ASSERT_TRUE(img.savePng((dir / "ok.png").string()));
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // they are loaded.
    std::ofstream(dir / "text.png") << "not a picture at all, just some words";
    std::ofstream(dir / "short.png") << "\x89PNG";

    stage::HeadlessRenderer r;
    stage::RefPtr<stage::Texture> t = r.createTextureFromFile((dir / "ok.png").string());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getPixelsWide(), 30);
    EXPECT_EQ(t->getPixelsHigh(), 20);
    EXPECT_EQ(t->getPath(), (dir / "ok.png").string());

    // Capture starts after the good load, so it covers only the failures. The file missing.png is
    // never created.
    support::LogCapture log;
    for (const char* bad : {"text.png", "short.png", "missing.png"}) {
        EXPECT_FALSE(r.createTextureFromFile((dir / bad).string())) << bad;
        EXPECT_TRUE(log.hasError(bad)) << "the message names the file";
    }
    fs::remove_all(dir);
}

TEST(HeadlessRenderer, RecordsFramesAndClipBalance) {
    stage::HeadlessRenderer r;
    // The corners span x 0 to 10 and y 0 to 5, giving the bounds expected below.
    stage::Vertex quad[3] = {{0, 0, 0, 0, {}}, {10, 0, 0, 0, {}}, {10, 5, 0, 0, {}}};
    stage::DrawCommand cmd;
    cmd.vertices = quad;
    cmd.vertexCount = 3;
    r.beginFrame({100, 100}, {100, 100}, {0, 0, 0, 1});
    r.pushClip({0, 0, 50, 50});
    r.draw(cmd);
    r.popClip();
    r.draw(cmd);
    r.endFrame();
    ASSERT_EQ(r.draws().size(), 2u);
    EXPECT_EQ(r.draws()[0].clipDepth, 1);
    EXPECT_EQ(r.draws()[1].clipDepth, 0);
    EXPECT_EQ(r.draws()[0].bounds, stage::Rect(0, 0, 10, 5));
    EXPECT_EQ(r.getClipErrors(), 0);

    // The pop comes before the push on purpose: a plain balance would return to zero, yet both
    // mistakes must count.
    r.beginFrame({100, 100}, {100, 100}, {0, 0, 0, 1});
    r.popClip();
    r.pushClip({0, 0, 1, 1});
    r.endFrame();
    EXPECT_TRUE(r.draws().empty()) << "each frame starts empty";
    EXPECT_EQ(r.getClipErrors(), 2) << "a stray pop and an unclosed push";
    EXPECT_EQ(r.getFrameCount(), 2);
}

} // namespace
