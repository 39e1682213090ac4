/*
 * Checks that parseHostOptions turns a list of arguments into either a filled set of options or an
 * error text. Success is tested by asserting the optional before reading through it, failure by an
 * empty optional and by what the message mentions. The cases cover values taken from the next
 * argument, flags whose value may be left out, the defaults, and flags that are valid only
 * together with, or without, another.
 */
#include "host/HostOptions.h"

#include <gtest/gtest.h>

using lumaro_host::parseHostOptions;

TEST(HostOptions, ReadsEveryFlag) {
    // Flags with an optional value stand right before other flags here: --show-hosp must not
    // swallow --check-content, nor --check-content swallow --calm, which is why checkDir is
    // expected empty.
    auto r = parseHostOptions({"--headless",
                               "--res",
                               "/c",
                               "--data-dir",
                               "/d",
                               "--frames",
                               "12",
                               "--screenshot",
                               "a.png",
                               "--screenshot-every",
                               "5",
                               "shots",
                               "--touch-script",
                               "t.txt",
                               "--window",
                               "2340x1080",
                               "--seed",
                               "42",
                               "--show-hosp",
                               "--check-content",
                               "--calm",
                               "--one-tap",
                               "--keep-running",
                               "--verbose"});
    // ASSERT, as the next line dereferences the optional, which would be undefined when it is
    // empty.
    ASSERT_TRUE(r.options) << r.error;
    const auto& o = *r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.resDir, "/c");
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_EQ(o.frames, 12);
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.screenshotEvery, 5);
    EXPECT_EQ(o.screenshotDir, "shots");
    EXPECT_EQ(o.touchScript, "t.txt");
    EXPECT_EQ(o.windowWidth, 2340);
    EXPECT_EQ(o.windowHeight, 1080);
    EXPECT_TRUE(o.windowGiven);
    // --keep-running is the inverse of the field it sets.
    EXPECT_FALSE(o.pauseOnFocusLoss);
    EXPECT_TRUE(o.verbose);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_TRUE(o.showHosp);
    EXPECT_TRUE(o.checkContent);
    EXPECT_TRUE(o.checkDir.empty());
    EXPECT_TRUE(o.calm);
    EXPECT_TRUE(o.oneTap);

    auto withDir = parseHostOptions({"--check-content", "/packs/alt", "--headless"});
    ASSERT_TRUE(withDir.options) << withDir.error;
    EXPECT_EQ(withDir.options->checkDir, "/packs/alt");
    EXPECT_TRUE(withDir.options->headless);
}

TEST(HostOptions, ShowHospDefaultsToTrueAndTakesAnOptionalBoolean) {
    struct Case {
        std::vector<std::string> args;
        bool expected;
    } cases[] = {
        {{"--show-hosp"}, true},       {{"--show-hosp", "false"}, false},           {{"--show-hosp=No"}, false},
        {{"--show-hosp", "ON"}, true}, {{"--show-hosp", "0", "--headless"}, false},
    };
    for (const auto& c : cases) {
        auto r = parseHostOptions(c.args);
        ASSERT_TRUE(r.options) << r.error;
        // Labels a failure with the value where there is one, else with the flag.
        EXPECT_EQ(r.options->showHosp, c.expected) << c.args[c.args.size() > 1 ? 1 : 0];
    }
    EXPECT_FALSE(parseHostOptions({"--show-hosp=maybe"}).options);
    EXPECT_FALSE(parseHostOptions({"--show-hosp", "maybe"}).options) << "not a flag value, not a flag either";
}

TEST(HostOptions, Defaults) {
    auto r = parseHostOptions(std::vector<std::string>{});
    ASSERT_TRUE(r.options);
    EXPECT_FALSE(r.options->headless);
    EXPECT_TRUE(r.options->showHosp);
    EXPECT_EQ(r.options->windowWidth, 1920);
    EXPECT_EQ(r.options->windowHeight, 1080);
    EXPECT_FALSE(r.options->windowGiven) << "the window then picks its own size";
    EXPECT_FALSE(r.options->fullscreen);
    EXPECT_TRUE(r.options->pauseOnFocusLoss);
    // Only the sign is pinned: a negative count is the default, yet "--frames -3" on the command
    // line is refused.
    EXPECT_LT(r.options->frames, 0);
    EXPECT_FALSE(r.options->calm);
    EXPECT_FALSE(r.options->oneTap);
}

// A flag is not accepted as another flag's value: "--res --headless" is an error that names --res,
// not a directory called --headless.
TEST(HostOptions, BadFlagsNameTheFlag) {
    struct Case {
        std::vector<std::string> args;
        // Part of the error text: for {"--frames", "12x"} the bad value, for {"--screenshot",
        // "a.png"} the flag that has to stand beside it.
        const char* mentions;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--frames"}, "--frames"},
        {{"--frames", "-3"}, "-3"},
        {{"--frames", "12x"}, "12x"},
        {{"--window", "1920"}, "1920"},
        {{"--window", "0x1080"}, "0x1080"},
        {{"--window", "99999x10"}, "99999x10"},
        {{"--seed", "abc"}, "abc"},
        {{"--res", "--headless"}, "--res"},
        {{"--headless", "--screenshot-every", "0", "dir"}, "--screenshot-every"},
        {{"--headless", "--screenshot-every", "3"}, "--screenshot-every"},
        {{"--screenshot", "a.png"}, "--headless"},
        {{"--headless", "--fullscreen"}, "--fullscreen"},
    };
    for (const auto& c : cases) {
        auto r = parseHostOptions(c.args);
        EXPECT_FALSE(r.options) << c.args[0];
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
    }
}
