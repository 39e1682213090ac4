// Our runtime against the reference runtime's recorded scenarios (frame loop, event log, poses).
#include "ConformanceCompare.h"
#include "ReplayScenario.h"
#include "support/ReferenceData.h"

#include "spine/JsonValue.h"
#include "spine/SkeletonData.h"
#include "spine/TextFile.h"

#include <gtest/gtest.h>

namespace {

// Both the recorded scenarios and, in its examples folder, the skeletons they replay are found
// from here.
const std::string RefDir = std::string(LUMARO_SHARED_DIR) + "/formats/spine-ref";

// Returns null after recording a failure, so a caller has to assert on the result before
// dereferencing it. It uses ADD_FAILURE because googletest's ASSERT macros return without a value
// and can't be used in a function that returns one.
std::unique_ptr<spine::JsonValue> readJson(const std::string& path) {
    std::string text, error;
    if (!spine::readTextFile(path, text)) {
        ADD_FAILURE() << "cannot read " << path;
        return nullptr;
    }
    auto root = spine::JsonValue::parse(text, &error);
    if (!root) ADD_FAILURE() << path << ": " << error;
    return root;
}

class Scenario : public testing::TestWithParam<const char*> {};

// The reference file plays two parts: it is read as the script of what to replay, and later it is
// the expected result. Each stage asserts, because the next one dereferences or parses what it
// produced.
TEST_P(Scenario, MatchesReference) {
    SKIP_WITHOUT_REFERENCE_DATA();
    const std::string path = RefDir + "/" + GetParam() + ".json";
    auto reference = readJson(path);
    ASSERT_TRUE(reference);
    replay::Scenario scenario;
    std::string error, out;
    ASSERT_TRUE(scenario.read(*reference, &error)) << error;
    ASSERT_TRUE(replay::run(scenario, RefDir + "/examples", out, &error)) << error;

    auto ours = spine::JsonValue::parse(out, &error);
    ASSERT_TRUE(ours) << "replay output is not JSON: " << error;
    // The replay hands back only text, while drivenBones needs skeleton data, so the same skeleton
    // is loaded once more here.
    replay::LoadedSkeleton loaded;
    ASSERT_TRUE(loaded.load(RefDir + "/examples", scenario.json, scenario.atlas, 1, &error)) << error;
    // The comparison answers with a text rather than a bool, so a failing run prints where the
    // first difference is and not just that there was one.
    EXPECT_EQ(conformance::compareScenario(*ours, *reference, conformance::drivenBones(*loaded.data)), "");
}

// The generator is needed because googletest takes only letters, digits and underscores in a
// parameter name, and these names contain hyphens.
INSTANTIATE_TEST_SUITE_P(
    SpineRef, Scenario,
    testing::Values("spineboy-ess-loop-walk", "spineboy-ess-loop-run", "spineboy-ess-loop-jump",
                    "spineboy-ess-mix-walk-run", "spineboy-ess-queue", "spineboy-ess-empty", "raptor-pro-loop-walk",
                    "raptor-pro-loop-roar", "raptor-pro-loop-jump", "raptor-pro-mix-walk-roar",
                    "goblins-pro-loop-walk-goblin", "goblins-pro-loop-walk-goblingirl", "goblins-pro-skin-switch",
                    "alien-pro-loop-run", "alien-pro-loop-jump", "alien-pro-loop-hit", "alien-pro-mix-run-jump"),
    [](const testing::TestParamInfo<const char*>& test) { return conformance::testName(test.param); });

// A reference of our own, written by tests/spine/data/make-physics-wind.py from the format's rules alone: a
// global ("") wind timeline drives two physics constraints, one swinging a bone, one also pushing another.
TEST(OwnScenario, GlobalWindDrivesEveryPhysicsConstraintFlaggedForIt) {
    // These files come with the source tree, so unlike the suite above this test has no skip and a
    // missing file is a failure.
    const std::string dir = std::string(LUMARO_SOURCE_DIR) + "/tests/spine/data";
    auto reference = readJson(dir + "/physics-wind-gust.json");
    ASSERT_TRUE(reference);
    replay::Scenario scenario;
    std::string error, out;
    ASSERT_TRUE(scenario.read(*reference, &error)) << error;
    ASSERT_TRUE(replay::run(scenario, dir, out, &error)) << error;
    auto ours = spine::JsonValue::parse(out, &error);
    ASSERT_TRUE(ours) << "replay output is not JSON: " << error;
    replay::LoadedSkeleton loaded;
    ASSERT_TRUE(loaded.load(dir, scenario.json, scenario.atlas, 1, &error)) << error;
    EXPECT_EQ(conformance::compareScenario(*ours, *reference, conformance::drivenBones(*loaded.data)), "");
    // Halfway up the gust the reed's tip leans about 0.7 units downwind and the flag is pushed 2 units: the
    // wind turns a bone by its length in reference units, far less than it moves a bone's position.
    const spine::JsonValue& bones = *(*reference->find("records"))[4].find("bones");
    // Column 7 of a bone row is worldX, the place where tinyRun below puts it too. The numbers are
    // read from the reference, not from our output, so they check the recording itself; our side
    // is tied to it by the comparison above.
    EXPECT_NEAR(bones[2][7].asFloat(), 0.7f, 0.1f);
    EXPECT_NEAR(bones[3][7].asFloat(), 102.f, 0.3f);
}

// A one-bone, one-slot reference; each case edits one value of "ours" and names the report it must give.
std::string tinyRun(const std::string& rotation, const std::string& worldX, const std::string& attachment,
                    const std::string& order, const std::string& eventType, const std::string& animation) {
    // The arguments are pasted in as raw JSON. An attachment therefore brings its own quotes, or
    // is the bare word null, while the event type and animation get their quotes here.
    return R"({"boneNames":["root"],"slotNames":["body"],"records":[{"frame":3,"tracks":[{"animation":")" + animation +
           R"(","trackTime":0.05,"mixingFrom":[],"queued":[]}],"bones":[[0,0,)" + rotation + R"(,1,1,0,0,)" + worldX +
           R"(,0,1,0,0,1]],"slots":[[)" + attachment + R"(,1,1,1,1]],"drawOrder":[)" + order +
           R"(],"inactiveBones":[]}],"events":[{"frame":0,"phase":"cmd","type":")" + eventType +
           R"(","track":0,"animation":"walk","trackTime":0,"animationTime":0}]})";
}

TEST(Comparer, ReportsTheFirstMismatchWithWhereAndWhat) {
    struct Case {
        std::string rotation, worldX, attachment, order, eventType, animation;
        std::string expected; // "" = must match
    };
    // The accepted and reported values bracket the tolerances: worldX may be off by 0.0005 but not
    // by 0.01, and a rotation of 370 equals 10 while 10.001 does not.
    const Case cases[] = {
        {"10", "100", R"("body")", "0", "start", "walk", ""},
        {"370", "100.0005", R"("body")", "0", "start", "walk", ""}, // whole turns and sub-tolerance noise
        {"10.001", "100", R"("body")", "0", "start", "walk", "frame 3: bone 'root': rotation"},
        {"10", "100.01", R"("body")", "0", "start", "walk", "frame 3: bone 'root': worldX"},
        {"10", "100", "null", "0", "start", "walk", "frame 3: slot 'body': attachment: ours null"},
        {"10", "100", R"("body")", "1", "start", "walk", "frame 3: drawOrder"},
        {"10", "100", R"("body")", "0", "end", "walk", "event 0 (frame 0 cmd start walk): type"},
        {"10", "100", R"("body")", "0", "start", "run", "frame 3: tracks[0].animation"},
    };
    std::string error;
    // Built from the same arguments as the first case, so every later case differs from it only in
    // what that row edits.
    auto theirs = spine::JsonValue::parse(tinyRun("10", "100", R"("body")", "0", "start", "walk"), &error);
    ASSERT_TRUE(theirs) << error;
    for (const Case& c : cases) {
        auto ours = spine::JsonValue::parse(
            tinyRun(c.rotation, c.worldX, c.attachment, c.order, c.eventType, c.animation), &error);
        ASSERT_TRUE(ours) << error;
        const std::string report = conformance::compareScenario(*ours, *theirs, {});
        // rfind with position 0 can match only at the start, so this is a prefix test. The rest of
        // the report, such as the numbers after "rotation", may change without breaking a case.
        if (c.expected.empty()) EXPECT_EQ(report, "");
        else EXPECT_EQ(report.rfind(c.expected, 0), 0u) << report;
    }
}

} // namespace
