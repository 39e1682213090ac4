#pragma once

#include "spine/Atlas.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonData.h"
#include "spine/SkeletonJson.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace spine::test {

/// A small skeleton for animation tests: bones root > arm (rotation 10, x 5, scale 2) > hand; slot "body" on
/// the arm with point attachments "a" (setup) and "b", slot "box" on the hand with an unweighted box
/// "box" (2 vertices) and a weighted one "wbox"; physics "wobble" (hand, mass and wind global) and "still"
/// (arm, wind 1, nothing global); event "step" (int 1, string "s"). `animations` is the
/// JSON object member list that goes inside "animations": {...}.
inline const char* animFixtureBase() {
    return R"({"skeleton":{"spine":"4.2.22"},
"bones":[{"name":"root"},{"name":"arm","parent":"root","x":5,"rotation":10,"scaleX":2},
         {"name":"hand","parent":"arm","x":3}],
"slots":[{"name":"body","bone":"arm","color":"ffffff80","attachment":"a"},
         {"name":"box","bone":"hand","attachment":"box","dark":"102030"}],
"ik":[{"name":"reach","bones":["hand"],"target":"root","mix":0.5}],
"transform":[{"name":"follow","order":1,"bones":["hand"],"target":"root"}],
"path":[],
"physics":[{"name":"wobble","order":2,"bone":"hand","x":1,"mass":4,"massGlobal":true,"windGlobal":true},
           {"name":"still","order":3,"bone":"arm","x":1,"wind":1}],
"skins":[{"name":"default","attachments":{
  "body":{"a":{"type":"point"},"b":{"type":"point","x":1}},
  "box":{"box":{"type":"boundingbox","vertexCount":2,"vertices":[1,2,3,4]},
         "wbox":{"type":"boundingbox","vertexCount":1,"vertices":[2,1,1,1,0.5,2,2,2,0.5]}}}}],
"events":{"step":{"int":1,"string":"s"}},
"animations":{)";
}

struct AnimFixture {
    Atlas atlas;
    std::unique_ptr<SkeletonData> data;
    std::string error;

    explicit AnimFixture(const std::string& animations, float scale = 1) {
        SkeletonJson reader(atlas);
        reader.setScale(scale);
        data = reader.readData(std::string(animFixtureBase()) + animations + "}}", "fixture.json");
        if (!data) error = reader.error();
    }
};

} // namespace spine::test
