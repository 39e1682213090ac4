// [content] The atlas reader: both region layouts, and what it says about damaged files.
#include "content/AtlasFile.h"

#include <gtest/gtest.h>

namespace content {
namespace {

// Parses small atlas texts written in the tests and checks the pages, the regions and the error
// text that parseAtlas returns. An empty error means success, so it is checked before the pages
// are used. Regions are looked up by name over all pages, and find also hands back the page that
// holds the region.
TEST(AtlasFile, ReadsPagesAndRegionsInBothLayouts) {
    const AtlasFile a = parseAtlas(
        "header: ignored\n"
        "\n"
        "one.png\n"
        "size: 256, 128\n"
        "filter: Linear, Linear\n"
        "pma: true\n"
        "tip\n"
        "  bounds: 2, 4, 30, 20\n"
        "turned\n"
        "  rotate: 90\n"
        "  bounds: 40, 0, 10, 60\n"
        "\n"
        "two.png\n"
        "size: 64, 64\n"
        "old\n"
        "  rotate: false\n"
        "  xy: 1, 2\n"
        "  size: 10, 12\n"
        "  orig: 10, 12\n"
        "  offset: 0, 0\n");
    ASSERT_EQ(a.error, "");
    ASSERT_EQ(a.pages.size(), 2u);
    EXPECT_EQ(a.pages[0].file, "one.png");
    EXPECT_EQ(a.pages[0].width, 256);
    const AtlasPage* page = nullptr;
    const AtlasRegion* turned = a.find("turned", &page);
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(page, &a.pages[0]);
    EXPECT_EQ(turned->rotate, 90);
    const AtlasRegion* old = a.find("old", &page);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(page->file, "two.png");
    EXPECT_EQ(old->x, 1);
    EXPECT_EQ(old->height, 12);
    EXPECT_EQ(a.find("absent"), nullptr);
}

TEST(AtlasFile, NamesTheLineOfADamage) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"p.png\nsize: 64, 64\nr\n  bounds: 0, 0, 8\n", "line 4: region \"r\": bounds \"0, 0, 8\" is malformed"},
        {"p.png\nsize: 64, 64\nr\n  bounds: 0, 0, 8, 8\ncut\n", "line 5: region \"cut\" has no bounds"},
        {"p.png\nsize: 64, 64\nwide\n  bounds: 60, 0, 8, 8\n", "line 3: region \"wide\" lies outside its 64x64 page p.png"},
        {"p.png\nsize: 64, x\n", "line 2: page size \"64, x\" is not two positive numbers"},
        {"", "no page"},
    };
    for (const auto& c : cases) EXPECT_EQ(parseAtlas(c.text).error, c.error) << c.text;
}

}  // namespace
}  // namespace content
