#include "host/WindowState.h"
#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using namespace lumaro_host;
using stage::DesktopRect;
using stage::WindowBorders;
using stage::WindowPlacement;

TEST(WindowState, TheWindowIsTheLargest16By9ThatFitsTheUsableAreaWithItsBorders) {
    struct Case {
        DesktopRect usable;
        WindowBorders borders;
        int width, height;
    } cases[] = {
        // A laptop's 1366 × 768 less a 32-pixel panel and a 30-pixel title bar: the height limits.
        {{0, 0, 1366, 736}, {30, 1, 1, 1}, 1253, 704},
        // A 1080-line screen with a panel: the whole window, title bar included, stays on it.
        {{0, 0, 1920, 1048}, {30, 0, 0, 0}, 1809, 1017},
        // A tall screen: the width limits.
        {{0, 0, 1080, 1920}, {}, 1080, 607},
        // No usable area reported (or tiny): the smallest window still opens.
        {{0, 0, 200, 100}, {}, 320, 180},
    };
    for (const Case& c : cases) {
        WindowPlacement p = largestWindow(c.usable, c.borders);
        EXPECT_EQ(p.width, c.width) << c.usable.width << "x" << c.usable.height;
        EXPECT_EQ(p.height, c.height) << c.usable.width << "x" << c.usable.height;
        EXPECT_FALSE(p.positioned);
    }
}

TEST(WindowState, ASavedPlaceIsUsedOnlyWhereItStillFits) {
    const DesktopRect laptop{0, 0, 1366, 736};
    EXPECT_TRUE(placementFits({100, 80, 1280, 640, true, false}, laptop));
    EXPECT_FALSE(placementFits({0, 0, 1920, 1080, true, false}, laptop));    // saved on a bigger screen
    EXPECT_FALSE(placementFits({1300, 700, 640, 360, true, false}, laptop)); // title bar off the screen
    EXPECT_FALSE(placementFits({-50, 10, 640, 360, true, false}, laptop));
}

TEST(WindowState, ThePlaceSurvivesARunAndADamagedFileIsNamed) {
    const std::string path = support::uniqueTempPath("lumaro_window.txt");
    std::string error;
    EXPECT_FALSE(loadWindowState(path, &error)); // none yet: quiet
    EXPECT_EQ(error, "");

    ASSERT_TRUE(saveWindowState(path, {40, -20, 1280, 720, true, true}, &error)) << error;
    auto back = loadWindowState(path, &error);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x, 40);
    EXPECT_EQ(back->y, -20);
    EXPECT_EQ(back->width, 1280);
    EXPECT_EQ(back->height, 720);
    EXPECT_TRUE(back->fullscreen);
    EXPECT_TRUE(back->positioned);

    std::ofstream(path) << "x 40\ny 20\nwidth wide\nheight 720\n";
    EXPECT_FALSE(loadWindowState(path, &error));
    EXPECT_EQ(error, path + ":3: not a window setting: 'width wide'");
    std::ofstream(path) << "x 40\ny 20\n";
    EXPECT_FALSE(loadWindowState(path, &error));
    EXPECT_EQ(error, path + ": x, y, width and height are not all there");
    std::remove(path.c_str());
}
