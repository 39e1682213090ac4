/*
 * Checks two test helpers: the text dump of a node tree and the comparison of text with a stored
 * file. The dump is taken halfway through a move and compared character by character; the file
 * comparison is run on a match, a changed line and a missing file.
 */
#include "support/TreeDump.h"
#include "support/GoldenFile.h"
#include "support/StageTest.h"
#include "support/TempPath.h"

#include "engine/scene/Scene.h"
#include "engine/time/Actions.h"

#include <gtest/gtest-spi.h>

#include <clocale>
#include <filesystem>
#include <fstream>

#include <cstdlib>

namespace {

using TreeDump = support::StageTest;

TEST_F(TreeDump, StableTextOfAnAnimatedTree) {
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // a comma locale, where installed, must not matter
    auto* scene = stage::Scene::create();
    scene->setName("scene");
    stage.run(scene);
    auto* a = stage::Node::create();
    a->setName("a");
    scene->addChild(a, 1);
    auto* b = stage::Node::create();
    // Added second but dumped first, because children are listed by z order. A node without a name
    // prints as "-".
    scene->addChild(b, -1);
    a->runAction(stage::MoveBy::create(0.5f, {30, -15}));
    a->setOpacity(100);
    // 15 of the move's 30 frames cover half of (30, -15), and the action still counts as running.
    stage.step(15);
    EXPECT_EQ(support::dumpTree(scene),
              "scene z=0 pos=(0.000,0.000) scale=(1.000,1.000) rot=0.000 opacity=255/255 visible=1 actions=0\n"
              "  - z=-1 pos=(0.000,0.000) scale=(1.000,1.000) rot=0.000 opacity=255/255 visible=1 actions=0\n"
              "  a z=1 pos=(15.000,-7.500) scale=(1.000,1.000) rot=0.000 opacity=100/100 visible=1 actions=1\n");
    // The locale belongs to the whole process, so later tests would inherit it.
    std::setlocale(LC_NUMERIC, "C");
}

TEST(GoldenFile, ReportsTheFirstDifferingLine) {
    ::unsetenv("LUMARO_UPDATE_GOLDEN");
    const std::filesystem::path path = support::uniqueTempPath("golden") + ".txt";
    // The unnamed stream closes at the end of this statement, so the text is on disk before it is
    // compared.
    std::ofstream(path) << "one\ntwo\nthree\n";
    EXPECT_TRUE(support::expectMatchesGolden("one\ntwo\nthree\n", path.string()));
    EXPECT_NONFATAL_FAILURE(support::expectMatchesGolden("one\ntwo\nfour\n", path.string()), "line 3 differs");
    std::filesystem::remove(path);
    EXPECT_NONFATAL_FAILURE(support::expectMatchesGolden("x", path.string()), "missing");
}

} // namespace
