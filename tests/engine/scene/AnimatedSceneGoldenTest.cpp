/*
 * Plays six named nodes, each with its own timed action, and compares text dumps of the tree with
 * a stored reference. All nodes run together in one scene, and the dumps from the chosen frames
 * are joined into a single string that is compared once at the end. A change to any node's dumped
 * state in any of those frames therefore fails the test.
 */
#include "support/GoldenFile.h"
#include "support/StageTest.h"
#include "support/TreeDump.h"

#include "engine/scene/Scene.h"
#include "engine/time/Actions.h"

#include <string>

namespace {

using AnimatedScene = support::StageTest;

// A small scene using every kind of timed action the game leans on, dumped at chosen frames. The
// reference pins timing, eases and hand-over of time between steps; refresh it only on purpose.
TEST_F(AnimatedScene, MatchesTheReferenceFrameByFrame) {
    auto* scene = stage::Scene::create();
    scene->setName("scene");
    stage.run(scene);
    // Returns the node so a caller can still set its starting state, as "bounce" does with scale 0
    // while its delay has yet to run.
    auto add = [&](const std::string& name, stage::Action* action) {
        auto* n = stage::Node::create();
        n->setName(name);
        scene->addChild(n);
        n->runAction(action);
        return n;
    };
    add("bounce", stage::Sequence::create({stage::DelayTime::create(0.25f),
                                           stage::EaseBounceOut::create(stage::ScaleTo::create(0.4f, 1.35f))}))
        ->setScale(0);
    add("elastic", stage::EaseElasticOut::create(stage::MoveTo::create(0.5f, {200, 0}), 0.4f));
    add("sine", stage::RepeatForever::create(
                    stage::Sequence::create({stage::EaseSineInOut::create(stage::MoveBy::create(0.3f, {0, 40})),
                                             stage::EaseSineInOut::create(stage::MoveBy::create(0.3f, {0, -40}))})));
    add("fade", stage::Sequence::create(
                    {stage::FadeTo::create(0.2f, 100), stage::FadeIn::create(0.2f), stage::Hide::create()}));
    add("spin", stage::Spawn::create({stage::EaseInOut::create(stage::RotateBy::create(0.6f, 270), 2),
                                      stage::EaseSineOut::create(stage::MoveTo::create(0.3f, {-50, 25}))}));
    add("tween", stage::Repeat::create(stage::RotateTo::create(0.1f, 45), 3));

    std::string dump;
    for (int frame : {1, 8, 15, 24, 30, 37, 45, 60}) {
        // The list holds absolute frame numbers, so only the difference is stepped: going from 1
        // to 8 takes 7 steps. The numbers must therefore ascend.
        stage.step(frame - static_cast<int>(stage.frames()));
        dump += "frame " + std::to_string(frame) + "\n" + support::dumpTree(scene);
    }
    support::expectMatchesGolden(dump, LUMARO_SOURCE_DIR "/tests/engine/scene/golden/animated_scene.txt");
}

} // namespace
