/*
 * Checks that a shader program loads its two source files and that a program state stores uniforms
 * by name and type. The success case goes from files to program, to state, to a sprite carrying
 * that state, which must still be drawn. The failure case checks that a missing file or a null
 * program gives null.
 */
#include "support/LogCapture.h"
#include "support/StageTest.h"

#include "engine/render/ProgramState.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"

namespace {

using stage::Color4F;
using stage::ProgramState;
using stage::ShaderProgram;

class ShaderPrograms : public support::StageTest {
  protected:
    // The shader paths in the tests are relative, so the root must point at the content folder
    // before a program is created.
    void SetUp() override { stage::FileUtils::getInstance()->setResourceRoot(LUMARO_CONTENT_DIR); }
};

TEST_F(ShaderPrograms, KeepSourcesAndNamedUniformsAndTheNodeStillDraws) {
    ShaderProgram* program = ShaderProgram::createWithFilenames("res/shader/SpriteShine.vsh",
                                                                "res/shader/SpriteShine.fsh");
    ASSERT_TRUE(program);
    EXPECT_FALSE(program->getVertexSource().empty());
    EXPECT_FALSE(program->getFragmentSource().empty());

    ProgramState* state = ProgramState::create(program);
    ASSERT_TRUE(state);
    state->setUniformFloat("r_inTime", 0.75f);
    state->setUniformFloat("u_gtime", 1.5f);
    state->setUniformVec4("u_color", Color4F(1, 0.5f, 0.25f, 1));
    state->setUniformFloat("u_gtime", 2.0f); // replaced, not added
    // Four calls set three distinct names, because the second "u_gtime" overwrites the first.
    EXPECT_EQ(state->getUniformCount(), 3u);
    float f = 0;
    ASSERT_TRUE(state->getUniformFloat("u_gtime", &f));
    EXPECT_FLOAT_EQ(f, 2.0f);
    Color4F c;
    ASSERT_TRUE(state->getUniformVec4("u_color", &c));
    EXPECT_EQ(c, Color4F(1, 0.5f, 0.25f, 1));
    // Lookup has to match the type as well as the name, so asking for a stored vec4 as a float
    // reports failure.
    EXPECT_FALSE(state->getUniformFloat("u_color", &f)) << "a vec4 is not a float";
    EXPECT_FALSE(state->getUniformFloat("missing", &f));

    // Renderers without custom shaders draw the node with its plain look.
    const uint8_t white[4] = {255, 255, 255, 255};
    auto tex = stage.renderer().createTextureFromPixels(1, 1, white, false, "white");
    auto* scene = stage::Scene::create();
    stage.run(scene);
    auto* sprite = stage::Sprite::createWithTexture(tex.get());
    sprite->setProgramState(state);
    scene->addChild(sprite);
    stage.step();
    EXPECT_EQ(sprite->getProgramState(), state);
    EXPECT_TRUE(stage.renderer().wasDrawn(sprite));
}

TEST_F(ShaderPrograms, MissingFilesGiveNullAndNameTheFile) {
    support::LogCapture log;
    EXPECT_EQ(ShaderProgram::createWithFilenames("res/shader/SpriteShine.vsh", "res/shader/Nope.fsh"), nullptr);
    // The vertex file exists here, so the error must name the fragment file, the one that could
    // not be read.
    EXPECT_TRUE(log.hasError("res/shader/Nope.fsh"));
    EXPECT_EQ(ProgramState::create(nullptr), nullptr);
}

} // namespace
