/*
 * Tests the two close-up games, feet and teeth, in which care tools work on a pet instead of a
 * tool chasing enemies. A game is opened in a popup and given its type, which creates the pet and
 * the row of tools; the tests then pick the tools out of the game's children and either rub one by
 * touch or run its steps directly. Finished tools are counted in propsDone, and when that reaches
 * propCount the popup closes after a second. No finish or completion event may be sent along the
 * way.
 */
#include "MiniGameFixture.h"

#include "game/data/GameData.h"
#include "game/data/GameSharedData.h"
#include "game/minigames/MiniGame.h"
#include "game/props/ActionProp.h"
#include "support/EventRecorder.h"

#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/scene/Sprite.h"
#include "engine/services/SettingsStore.h"
#include "spine/Attachment.h"
#include "spine/Bone.h"
#include "spine/Skeleton.h"
#include "spine/Skin.h"
#include "spine/Slot.h"

#include <memory>
#include <vector>

namespace {

class MiniGameCareTest : public MiniGameFixture {
  protected:
    // The recorder is created before the game so that an event sent during set-up would be caught
    // too. A second call replaces it, which gives a fresh count for the next game.
    MiniGame* start(MiniGame::GAME_TYPE type) {
        events_ = std::make_unique<support::EventRecorder>(
            std::initializer_list<std::string>{"__cc_Action_Event_Finished", "__cc_Action_Event_Prop_Complete"});
        MiniGame* game = MiniGame::create();
        open(game);
        game->setType(type);
        game->popup = popup_;
        return game;
    }
    // The tools come back in child order, which the tests use as their index; other children such
    // as the board are passed over.
    static std::vector<ActionProp*> careTools(MiniGame* game) {
        std::vector<ActionProp*> tools;
        for (stage::Node* child : game->getChildren())
            if (auto* prop = dynamic_cast<ActionProp*>(child)) tools.push_back(prop);
        return tools;
    }
    /// Runs every remaining step of `prop` to its end.
    static void finish(ActionProp* prop) {
        while (prop->hasCurrentStep()) prop->NextAction();
    }
    /// The care tools stand in one row below the close-up, in their order, their pictures apart and
    /// on the board.
    static void expectRowApart(MiniGame* game, const std::vector<ActionProp*>& tools) {
        // The board is centred on the game's origin, so the row may start at minus half its width.
        // From then on `right` is the nearest x at which the next picture may begin: the last
        // picture's right edge plus the gap.
        float right = -game->board->getContentSize().width / 2;
        for (ActionProp* tool : tools) {
            SCOPED_TRACE(tool->fileName);
            EXPECT_EQ(tool->getPositionY(), -305);
            // The bounding box is worked out from the bones' world transforms, so these must be
            // current before it is read.
            tool->skeleton->updateWorldTransform();
            const stage::Rect box = tool->skeleton->getBoundingBox();
            const float left = tool->getPositionX() + box.getMinX() * tool->getScaleX();
            // The small allowance absorbs float rounding when a picture starts exactly at the
            // limit.
            EXPECT_GE(left, right - 0.01f);
            right = tool->getPositionX() + box.getMaxX() * tool->getScaleX() + MiniGame::CARE_TOOL_GAP;
        }
        // The loop adds a gap after the last tool as well, so it is taken off before comparing
        // with the board's right edge.
        EXPECT_LE(right - MiniGame::CARE_TOOL_GAP, game->board->getContentSize().width / 2);
    }
    // A missing slot and a slot with nothing attached both give an empty string, so a cleaned spot
    // reads as "".
    static std::string shown(MiniGame* game, const std::string& slot) {
        spine::Slot* s = game->pet->findSlot(slot);
        return s && s->attachment() ? s->attachment()->name() : std::string();
    }
    std::unique_ptr<support::EventRecorder> events_;
};

TEST_F(MiniGameCareTest, FeetCloseUpShowsTheLevelsPetWithFourCareToolsBelow) {
    // Building and level choose the pet's skin, so both have to be set before the game gets its
    // type.
    stage::SettingsStore::getInstance()->setIntegerForKey("CurrentBuilding", 2);
    GameSharedData::getInstance()->lvl = 3;
    MiniGame* game = start(MiniGame::FEET_CLEAN);
    ASSERT_NE(game->pet, nullptr);
    const stage::ValueMap level = GameData::getInstance()->getLevelFromBuilding(2, 3);
    ASSERT_TRUE(game->pet->getSkeleton()->skin());
    EXPECT_EQ(game->pet->getSkeleton()->skin()->name(), level.at("Pet").asString());
    EXPECT_FLOAT_EQ(game->pet->getScale(), 2.6f);

    auto* clip = dynamic_cast<stage::ClippingRectangleNode*>(game->pet->getParent());
    ASSERT_NE(clip, nullptr);
    const stage::Rect box = game->board->getBoundingBox();
    // The window leaves 32 free on the left and right. It starts 169 above the board's bottom and
    // is 200 shorter than the board, which leaves 31 at the top and keeps the lower strip for the
    // tools.
    EXPECT_EQ(clip->getClippingRegion().origin, stage::Vec2(box.origin.x + 32, box.origin.y + 169));
    EXPECT_EQ(clip->getClippingRegion().size, stage::Size(box.size.width - 64, box.size.height - 200));

    const std::vector<ActionProp*> tools = careTools(game);
    ASSERT_EQ(tools.size(), 4u);
    EXPECT_EQ(game->propCount, 4);
    expectRowApart(game, tools);
    for (std::size_t i = 0; i < tools.size(); ++i) {
        EXPECT_FALSE(tools[i]->sendEvents);
        EXPECT_EQ(tools[i]->operations.size(), 2u);
    }
    // Four tools with two steps each match these eight slots, and every one must show its dirt at
    // the start.
    for (const char* slot : {"dust1", "dust2", "hairs1", "hairs2", "mud feet1", "mud feet2", "pimples1", "pimples2"})
        EXPECT_NE(shown(game, slot), "") << slot;
    EXPECT_EQ(game->tool->getPositionX(), 350000.0f) << "the cotton bud is parked off-screen";
    EXPECT_TRUE(game->enemies.empty());
}

TEST_F(MiniGameCareTest, RubbingTheSprayOverADustSpotInTheClippedCloseUpClearsIt) {
    MiniGame* game = start(MiniGame::FEET_CLEAN);
    ActionProp* spray = careTools(game).at(0);
    spine::Bone* dust = game->pet->findBone("dust1");
    ASSERT_NE(dust, nullptr);
    // Brings the bones' world coordinates up to date before the spot is computed from them.
    game->pet->updateWorldTransform();
    // Bone coordinates are in the skeleton's own units, so they are scaled by the pet's 2.6 and
    // then moved by its position.
    const stage::Vec2 spot = game->pet->getPosition() + stage::Vec2(dust->worldX, dust->worldY) * 2.6f;
    // Grab the spray and hold its tip on the spot.
    touch_.down(world(spray, {spray->mainBone->worldX, spray->mainBone->worldY}));
    ASSERT_TRUE(spray->dragging);
    const stage::Vec2 offset(spray->targetBone->worldX - spray->mainBone->worldX,
                             spray->targetBone->worldY - spray->mainBone->worldY);
    // Finds where the main bone must be held for the tip to land on the spot. For example, with
    // the spray at (0, -305), scale 0.5, spot (100, 95) and offset (10, 60), the distance (100,
    // 400) becomes (200, 800) in the spray's units, and the finger goes to (190, 740).
    const stage::Vec2 bone = (spot - spray->getPosition()) * (1.0f / spray->getScale()) - offset;
    touch_.move(world(spray, bone));
    ASSERT_TRUE(stage_->stepUntil([&] { return spray->currentStep == 1; }, 240));
    EXPECT_EQ(shown(game, spray->currentSlot), "");
    // The spray has a second step left, so it does not count as done yet.
    EXPECT_EQ(game->propsDone, 0);
}

TEST_F(MiniGameCareTest, CloseUpsCloseOneSecondAfterTheirLastCareToolAndNeverTellThePlayScene) {
    struct Case {
        MiniGame::GAME_TYPE type;
        std::size_t tools;
    };
    for (const Case& c : {Case{MiniGame::FEET_CLEAN, 4}, Case{MiniGame::TEETH_REPAIR, 5}}) {
        SCOPED_TRACE(c.type);
        dismissals_ = 0;
        MiniGame* game = start(c.type);
        std::vector<ActionProp*> tools = careTools(game);
        ASSERT_EQ(tools.size(), c.tools);
        EXPECT_EQ(game->propCount, static_cast<int>(c.tools));
        // Any order will do: last tool first.
        for (std::size_t i = tools.size(); i-- > 1;) finish(tools[i]);
        EXPECT_EQ(game->propsDone, static_cast<int>(c.tools) - 1);
        // Waits longer than the closing delay, so a popup that closed one tool too early would be
        // caught here.
        step(90);
        EXPECT_TRUE(popupOpen()) << "one tool is still to do";
        finish(tools[0]);
        // The delay is 60 frames: after 59 the popup must still be there, and the next step closes
        // it.
        step(59);
        EXPECT_TRUE(popupOpen());
        step();
        EXPECT_FALSE(popupOpen());
        EXPECT_EQ(dismissals_, 1);
        EXPECT_EQ(events_->received().size(), 0u);
    }
}

TEST_F(MiniGameCareTest, TeethCloseUpPlaysTheMouthWithFiveScriptedTools) {
    MiniGame* game = start(MiniGame::TEETH_REPAIR);
    ASSERT_NE(game->pet, nullptr);
    // Unlike the feet close-up, the mouth hangs directly under the game, with no clipping node in
    // between.
    EXPECT_EQ(game->pet->getParent(), game);
    ASSERT_NE(game->pet->getCurrent(0), nullptr);
    const std::vector<ActionProp*> tools = careTools(game);
    ASSERT_EQ(tools.size(), 5u);
    expectRowApart(game, tools);
    const std::size_t steps[] = {1, 2, 6, 4, 2};
    const char* targets[] = {"badBreath", "throat", "dirtyPatch", "hole", "pimples"};
    for (std::size_t i = 0; i < tools.size(); ++i) {
        // An assertion, because the lines below index into the steps and would read past the end
        // of a shorter list.
        ASSERT_EQ(tools[i]->operations.size(), steps[i]) << i;
        EXPECT_EQ(tools[i]->operations[0].boneName, targets[i]);
        EXPECT_TRUE(tools[i]->operations[0].sparkleOnEnd);
        // Every step needs a numbered spot of its own on the close-up.
        for (std::size_t n = 1; n <= steps[i]; ++n)
            EXPECT_NE(game->pet->findBone(targets[i] + std::to_string(n)), nullptr) << targets[i] << n;
    }
    EXPECT_TRUE(tools[4]->operations[1].playAction);
    EXPECT_EQ(tools[4]->operations[1].reachSound, "res/Sounds/Tools/Bag 10.mp3");
}

} // namespace
