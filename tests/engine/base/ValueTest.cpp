/*
 * Reads numbers leniently from text, floating point, integers and booleans: fractions are cut off,
 * values out of range stop at the limits of the target type, and infinity or text without a number
 * gives 0.
 */
#include "engine/base/Value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(Value, LenientConversionsNeverOverflow) {
    struct Case {
        stage::Value v;
        int asInt;
        int64_t asInt64;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so whole-number text has to be
    // read as an integer.
    const Case cases[] = {
        {stage::Value(" 42"), 42, 42},
        {stage::Value("+7.9"), 7, 7},
        {stage::Value("-3e2"), -300, -300},
        {stage::Value("9007199254740993"), INT32_MAX, 9007199254740993}, // every digit kept
        {stage::Value(1e30), INT32_MAX, INT64_MAX},
        {stage::Value(-1e30), INT32_MIN, INT64_MIN},
        {stage::Value(int64_t{3000000000}), INT32_MAX, 3000000000},
        {stage::Value(inf), 0, 0},
        {stage::Value("nonsense"), 0, 0},
        {stage::Value(true), 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.v.asInt(), c.asInt) << c.v.asString();
        EXPECT_EQ(c.v.asInt64(), c.asInt64) << c.v.asString();
    }
}

} // namespace
