/*
 * Gives UI tests a running scene and a folder of generated pictures. SetUp writes the pictures,
 * points the file lookup at their folder and the texture cache at the test's renderer, then runs
 * an empty scene; TearDown resets both and deletes the folder. A derived SetUp must call this one
 * first, since its pictures and `scene` come from here.
 */
#pragma once

#include "support/StageTest.h"

#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/services/TextureCache.h"

#include <filesystem>
#include <string>

namespace uitest {

/// A running scene with a content folder of plain pictures of known sizes:
/// "normal.png", "pressed.png", "disabled.png" 100 × 40; "item.png" 60 × 30; "panel.png" 16 × 16;
/// "bar.png" 200 × 20 and "fill.png" 190 × 10.
class UiTest : public support::StageTest {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir_ = (std::filesystem::temp_directory_path() / ("lumaro-ui-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(dir_);
        const struct {
            const char* name;
            int w, h;
        } pictures[] = {{"normal.png", 100, 40}, {"pressed.png", 100, 40}, {"disabled.png", 100, 40},
                        {"item.png", 60, 30},    {"panel.png", 16, 16},    {"bar.png", 200, 20},
                        {"fill.png", 190, 10}};
        for (const auto& p : pictures) ASSERT_TRUE(stage::Image(p.w, p.h).savePng(dir_ + "/" + p.name));
        stage::FileUtils::getInstance()->setResourceRoot(dir_);
        stage::TextureCache::getInstance()->setRenderer(&stage.renderer());
        scene = stage::Scene::create();
        stage.run(scene);
    }
    void TearDown() override {
        // The cache is shared between tests and would otherwise keep a pointer to this test's
        // renderer.
        stage::TextureCache::getInstance()->setRenderer(nullptr);
        stage::FileUtils::getInstance()->setResourceRoot(".");
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::filesystem::remove_all(dir_, ec);
    }
    /// World point of `local` in `node`'s space.
    static stage::Vec2 at(const stage::Node* node, stage::Vec2 local) { return support::TouchDriver::at(node, local); }

    stage::Scene* scene = nullptr;

  private:
    std::string dir_;
};

} // namespace uitest
