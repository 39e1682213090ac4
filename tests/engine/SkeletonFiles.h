#pragma once

#include "engine/render/Image.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SkeletonDataCache.h"
#include "engine/services/TextureCache.h"
#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace skeltest {

/// A small skeleton in a fresh content folder, made as content names "tiny.json" + "tiny.atlas":
/// bones root, body (10, 20), mainBone (5, 0) and arm (child of body, rotated 90°); slots body ("box",
/// 20 × 10), dirt1 ("dirt", 4 × 4, slot and attachment colour ffffff80, dark colour red), glow (on arm,
/// additive, "dirt" 3 along the arm); skins default and spotted (body shows "spots"); event "pop"; animations
/// idle (1 s, body rotates, "pop" at 0.5 s), jump (0.5 s, body up 100) and wave (arm rotates).
inline const char* kTinyJson = R"({
"skeleton": {"spine": "4.2.00", "width": 20, "height": 10},
"bones": [
  {"name": "root"},
  {"name": "body", "parent": "root", "x": 10, "y": 20},
  {"name": "mainBone", "parent": "root", "x": 5},
  {"name": "arm", "parent": "body", "rotation": 90}
],
"slots": [
  {"name": "body", "bone": "body", "attachment": "box"},
  {"name": "dirt1", "bone": "body", "color": "ffffff80", "dark": "ff0000", "attachment": "dirt"},
  {"name": "glow", "bone": "arm", "blend": "additive", "attachment": "dirt"}
],
"skins": [
  {"name": "default", "attachments": {
    "body": {"box": {"width": 20, "height": 10}},
    "dirt1": {"dirt": {"width": 4, "height": 4, "color": "ffffff80"}},
    "glow": {"dirt": {"x": 3, "width": 4, "height": 4}}
  }},
  {"name": "spotted", "attachments": {
    "body": {"box": {"name": "spots", "width": 20, "height": 10}}
  }}
],
"events": {"pop": {"int": 7}},
"animations": {
  "idle": {
    "bones": {"body": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}},
    "events": [{"time": 0.5, "name": "pop"}]
  },
  "jump": {"bones": {"body": {"translate": [{"time": 0}, {"time": 0.5, "y": 100}]}}},
  "wave": {"bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 2, "value": 45}]}}}
}
})";

inline const char* kTinyAtlas = R"(tiny.png
size: 16,16
filter: Linear,Linear
box
bounds: 0,0,8,8
dirt
bounds: 8,0,8,8
spots
bounds: 0,8,8,8
)";

/// Writes the files into a folder of its own and makes it the content root; clears the caches around.
class SkeletonFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = support::uniqueTempPath("lumaro-skel-" +
                                       std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        write("tiny.json", kTinyJson);
        write("tiny.atlas", kTinyAtlas);
        stage::Image page(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                uint8_t* p = page.at(x, y);
                p[0] = 200, p[1] = 100, p[2] = 50, p[3] = 255;
            }
        ASSERT_TRUE(page.savePng((dir_ / "tiny.png").string()));
        stage::FileUtils::getInstance()->setResourceRoot(dir_.string());
        stage::SkeletonDataCache::getInstance()->removeAll();
    }
    void TearDown() override {
        stage::SkeletonDataCache::getInstance()->removeAll();
        stage::TextureCache::getInstance()->setRenderer(nullptr);
        stage::FileUtils::getInstance()->setResourceRoot(".");
        std::filesystem::remove_all(dir_);
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
};

} // namespace skeltest
