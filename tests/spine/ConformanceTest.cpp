// Our runtime against the reference runtime's recorded scenarios (frame loop, event log, poses).
#include "ConformanceCompare.h"
#include "ReplayScenario.h"

#include "spine/JsonValue.h"
#include "spine/SkeletonData.h"
#include "spine/TextFile.h"

#include <gtest/gtest.h>

namespace {

const std::string RefDir = std::string(LUMARO_SHARED_DIR) + "/formats/spine-ref";

std::unique_ptr<spine::JsonValue> readJson(const std::string& path) {
    std::string text, error;
    if (!spine::readTextFile(path, text)) {
        ADD_FAILURE() << "cannot read " << path;
        return nullptr;
    }
    auto root = spine::JsonValue::parse(text, error);
    if (!root) ADD_FAILURE() << path << ": " << error;
    return root;
}

class Scenario : public testing::TestWithParam<const char*> {};

TEST_P(Scenario, MatchesReference) {
    const std::string path = RefDir + "/" + GetParam() + ".json";
    auto reference = readJson(path);
    ASSERT_TRUE(reference);
    replay::Scenario scenario;
    std::string error, out;
    ASSERT_TRUE(scenario.read(*reference, error)) << error;
    ASSERT_TRUE(replay::run(scenario, RefDir + "/examples", out, error)) << error;

    auto ours = spine::JsonValue::parse(out, error);
    ASSERT_TRUE(ours) << "replay output is not JSON: " << error;
    replay::LoadedSkeleton loaded;
    ASSERT_TRUE(loaded.load(RefDir + "/examples", scenario.json, scenario.atlas, 1, error)) << error;
    EXPECT_EQ(conformance::compareScenario(*ours, *reference, conformance::drivenBones(*loaded.data)), "");
}

INSTANTIATE_TEST_SUITE_P(
    SpineRef, Scenario,
    testing::Values("spineboy-ess-loop-walk", "spineboy-ess-loop-run", "spineboy-ess-loop-jump",
                    "spineboy-ess-mix-walk-run", "spineboy-ess-queue", "spineboy-ess-empty", "raptor-pro-loop-walk",
                    "raptor-pro-loop-roar", "raptor-pro-loop-jump", "raptor-pro-mix-walk-roar",
                    "goblins-pro-loop-walk-goblin", "goblins-pro-loop-walk-goblingirl", "goblins-pro-skin-switch",
                    "alien-pro-loop-run", "alien-pro-loop-jump", "alien-pro-loop-hit", "alien-pro-mix-run-jump"),
    [](const testing::TestParamInfo<const char*>& info) {
        std::string name = info.param;
        for (char& c : name)
            if (c == '-') c = '_';
        return name;
    });

} // namespace
