/*
 * Checks the touch script from text to playback: parse reads one step per line as frame, phase,
 * touch id, x and y, takeFrame hands the steps out as frames pass, and load adds the file checks.
 * Errors come back as text through the pointer argument.
 */
#include "host/TouchScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using lumaro_host::TouchScript;
using lumaro_host::TouchStep;

TEST(TouchScript, ParsesStepsAndHandsThemOutByFrame) {
    std::string error;
    auto s = TouchScript::parse(
        "# drag\n10 down 0 100 200\n\n12, move, 0, 150.5, 210\n12 down 1 5 5\n20 up 0 150 210\n", "drag.txt", &error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->steps().size(), 4u);
    EXPECT_EQ(s->steps()[1].phase, TouchStep::Phase::Move);
    EXPECT_FLOAT_EQ(s->steps()[1].x, 150.5f);
    EXPECT_EQ(s->lastFrame(), 20);

    EXPECT_TRUE(s->takeFrame(9).empty());
    EXPECT_EQ(s->takeFrame(10).size(), 1u);
    auto f12 = s->takeFrame(12);
    ASSERT_EQ(f12.size(), 2u);
    EXPECT_EQ(f12[1].id, 1); // file order within a frame
    // Frame 30 still gets the step written for frame 20: a skipped frame's steps come late instead
    // of being lost.
    EXPECT_EQ(s->takeFrame(30).size(), 1u);
    EXPECT_TRUE(s->takeFrame(31).empty());
}

TEST(TouchScript, ErrorsNameFileAndLine) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"1 down 0 1\n", "t.txt:1: expected"},
        {"x down 0 1 1\n", "t.txt:1: bad frame"},
        {"\n1 press 0 1 1\n", "t.txt:2: bad phase 'press'"},
        {"1 down -1 1 1\n", "bad touch id"},
        {"1 down 0 1,5 1\n", "expected"},
        {"1 down 0 nan 1\n", "bad x"},
        {"1 down 0 1 2e\n", "bad y"},
        {"1 down 0 1 5.2e133\n", "bad y"}, // finite as a double, infinite as a float
        {"5 down 0 1 1\n3 up 0 1 1\n", "t.txt:2: frame 3 comes after frame 5"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(TouchScript::parse(c.text, "t.txt", &error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(TouchScript, FilesThatAreMissingNotRegularOrTooLargeAreErrors) {
    // mkdtemp writes the generated name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/lumaro-touch-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern, fifo = dir + "/fifo.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path, expected;
    } cases[] = {{"/nonexistent/touches.txt", "/nonexistent/touches.txt: cannot open"},
                 {fifo, fifo + ": cannot open (not a regular file)"}, // returns at once: nobody writes to it
                 {dir, dir + ": cannot open (not a regular file)"}};
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(TouchScript::load(c.path, &error));
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }
    std::string error;
    // One byte over the limit; all '#' makes it a single comment line, so size alone can be the
    // reason for refusal.
    EXPECT_FALSE(TouchScript::parse(std::string(TouchScript::kMaxBytes + 1, '#'), "big.txt", &error));
    EXPECT_EQ(error, "big.txt: too large (33554433 bytes; at most 33554432)");
    std::filesystem::remove_all(dir);
}
