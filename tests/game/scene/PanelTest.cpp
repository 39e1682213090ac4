/*
 * Checks how the tool panel pages its tools three at a time, switches them and its two arrows on
 * and off, and hands out food requests. The fixture puts a panel in a scene and adds tools to
 * both, since the tools are children of the scene and the panel only arranges them. Tests then tap
 * the arrows or send the panel's events, and compare short summaries: the indices of visible or
 * enabled tools, and the arrows' state as text. Changes to tools or to the activation type come
 * before ArrangeItems, which applies them.
 */
#include "UiFixture.h"

#include "game/props/ActionProp.h"
#include "game/scene/Panel.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/MenuItemImage.h"

#include <cstdlib>
#include <set>

using namespace stage;

namespace {
// Counting plays of this sound shows how many arrow taps were really acted on.
constexpr const char* kClick = "res/Sounds/buttonClick.mp3";
const char* const kTools[] = {"res/Props/Apple", "res/Props/Bread", "res/Props/Burger", "res/Props/Egg",
                              "res/Props/Fries", "res/Props/Food",  "res/Props/Water",  "res/Props/LegPiece"};
} // namespace

// Tools are the content pack's; the panel stands where the play scene puts it.
class PanelTest : public UiFixture {
  protected:
    // The base set-up runs first because the panel is added to its scene, and the resource root is
    // set before the panel is created. The position gives x = 1700 and y = 540, from which the
    // expected slot positions are worked out.
    void SetUp() override {
        UiFixture::SetUp();
        FileUtils::getInstance()->setResourceRoot(LUMARO_CONTENT_DIR);
        panel = Panel::create();
        ASSERT_NE(panel, nullptr);
        scene_->addChild(panel, 0);
        panel->setPosition(1920 - 220, 540);
    }
    /// `n` tools added to the scene and the panel, as the scene set-up does, then arranged.
    std::vector<ActionProp*> fill(int n, bool arrange = true) {
        std::vector<ActionProp*> tools;
        for (int i = 0; i < n; ++i) {
            ActionProp* tool = ActionProp::create(kTools[i % 8], nullptr);
            // ASSERT cannot be used in a function that returns a value, so a failed load is
            // reported with EXPECT and ends the loop.
            EXPECT_NE(tool, nullptr) << kTools[i % 8];
            if (!tool) break;
            scene_->addChild(tool, 0);
            tool->setPosition(100, 100);
            panel->AddItem(tool);
            tools.push_back(tool);
        }
        // Passing false lets a test change the tools or the activation type before the first
        // arrangement.
        if (arrange) panel->ArrangeItems();
        return tools;
    }
    void send(const char* event) { Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event); }
    Vec2 arrow(MenuItemImage* button) const { return button->getParent()->convertToWorldSpace(button->getPosition()); }
    std::vector<int> shown(const std::vector<ActionProp*>& tools) const {
        std::vector<int> visible;
        for (std::size_t i = 0; i < tools.size(); ++i)
            if (tools[i]->isVisible()) visible.push_back(static_cast<int>(i));
        return visible;
    }
    std::vector<int> enabled(const std::vector<ActionProp*>& tools) const {
        std::vector<int> on;
        for (std::size_t i = 0; i < tools.size(); ++i)
            if (tools[i]->enabled) on.push_back(static_cast<int>(i));
        return on;
    }
    /// Enabled and opacity of (previous, next).
    std::string arrows() const {
        // "off 100 / on 255" reads as previous arrow disabled and dimmed, next arrow enabled and
        // fully opaque. The two values are kept apart because the navigation events change only
        // the first.
        auto one = [](MenuItemImage* b) {
            return std::string(b->isEnabled() ? "on " : "off ") + std::to_string(b->getOpacity());
        };
        return one(panel->previousButton) + " / " + one(panel->nextButton);
    }

    Panel* panel = nullptr;
};

TEST_F(PanelTest, SevenToolsPageThreeThreeOneWithTheArrowsAtTheEnds) {
    std::vector<ActionProp*> tools = fill(7);
    const float h = panel->background->getContentSize().height;
    ASSERT_GT(h, 0);
    EXPECT_EQ(panel->lastPage(), 2);
    EXPECT_EQ(shown(tools), (std::vector<int>{0, 1, 2}));
    // Slots are 0.3 of the background height apart around the panel's centre: a height of 1000
    // would give y = 840, 540 and 240.
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(tools[slot]->getPosition(), Vec2(1700, 540 + 0.3f * h - 0.3f * h * slot)) << slot;
    EXPECT_EQ(arrows(), "off 100 / on 255");

    tapAt(arrow(panel->nextButton));
    EXPECT_EQ(shown(tools), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(arrows(), "on 255 / on 255");
    tapAt(arrow(panel->nextButton));
    EXPECT_EQ(panel->currentPage, 2);
    EXPECT_EQ(shown(tools), std::vector<int>{6});
    EXPECT_EQ(tools[6]->getPosition(), Vec2(1700, 540 + 0.3f * h));
    EXPECT_EQ(arrows(), "on 255 / off 100");
    tapAt(arrow(panel->nextButton)); // disabled
    EXPECT_EQ(panel->currentPage, 2);
    // Three taps but two clicks, as the tap on the disabled arrow makes no sound.
    EXPECT_EQ(timesPlayed(kClick), 2);

    tapAt(arrow(panel->previousButton));
    EXPECT_EQ(panel->currentPage, 1);
    EXPECT_EQ(timesPlayed(kClick), 3);
}

TEST_F(PanelTest, ThreeToolsOrFewerLeaveBothArrowsOffAndDimmed) {
    // Covers an empty panel, a partly filled page and an exactly full one, none of which may lead
    // to a second page.
    for (int n : {0, 1, 3}) {
        Panel* p = panel;
        fill(n);
        EXPECT_EQ(p->lastPage(), 0) << n;
        EXPECT_EQ(arrows(), "off 100 / off 100") << n;
        // A new panel for each count keeps the tools from adding up: 1 and then 3 would make 4 and
        // need a second page.
        panel->removeFromParent();
        panel = Panel::create();
        scene_->addChild(panel);
        panel->setPosition(1920 - 220, 540);
    }
}

TEST_F(PanelTest, NavigationEventsOverrideTheEndsUntilTheNextCheck) {
    std::vector<ActionProp*> tools = fill(4);
    send(Panel::EVENT_ENABLE_NAVIGATION);
    // Enabling leaves the opacity alone, so the left arrow works while still looking dimmed.
    EXPECT_EQ(arrows(), "on 100 / on 255") << "the left arrow answers even on page 0";
    send(Panel::EVENT_DISABLE_NAVIGATION);
    EXPECT_EQ(arrows(), "off 100 / off 255");

    tapAt(arrow(panel->nextButton)); // off: nothing
    EXPECT_EQ(panel->currentPage, 0);
    send(Panel::EVENT_ENABLE_NAVIGATION);
    tapAt(arrow(panel->nextButton));
    ASSERT_EQ(panel->currentPage, 1);
    // The pop must settle first, or the scale read below as the resting one would be a value from
    // the middle of the animation.
    stage_->stepSeconds(1);

    // On the last page the right arrow, switched on by the event, re-pops the page and clicks.
    send(Panel::EVENT_ENABLE_NAVIGATION);
    const float rest = tools[3]->getScale();
    tapAt(arrow(panel->nextButton));
    EXPECT_EQ(panel->currentPage, 1);
    // Right after the tap the tool is smaller than at rest, which shows that the pop started again
    // although the page stayed the same.
    EXPECT_LT(tools[3]->getScale(), rest);
    EXPECT_EQ(timesPlayed(kClick), 2);
    EXPECT_EQ(arrows(), "on 255 / off 100");
}

TEST_F(PanelTest, RepeatedPopsSpringBackToTheRestingScale) {
    std::vector<ActionProp*> tools = fill(2, false);
    tools[1]->setScale(0.8f); // as the scene set-up scales some tools
    panel->ArrangeItems();
    for (int i = 0; i < 5; ++i) {
        // Two steps are too few for the pop to finish. If the panel took the scale it finds as the
        // resting scale, these repeats would shrink the tools for good.
        step(2);
        panel->ArrangeItems(); // again before the pop has settled
    }
    stage_->stepSeconds(1);
    EXPECT_FLOAT_EQ(tools[0]->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(tools[1]->getScale(), 0.8f);
}

TEST_F(PanelTest, DisableAllSparesTheBusyToolAndEnableAllRestoresThePageLimits) {
    std::vector<ActionProp*> tools = fill(5);
    // Stands for a tool in the middle of its action, which a general switch-off must not
    // interrupt.
    tools[2]->busy = true;
    send(Panel::EVENT_DISABLE_ALL);
    EXPECT_EQ(enabled(tools), std::vector<int>{2});
    EXPECT_EQ(arrows(), "off 100 / off 255");

    send(Panel::EVENT_ENABLE_ALL);
    EXPECT_EQ(enabled(tools), (std::vector<int>{0, 1, 2, 3, 4}));
    // Unlike the navigation event, this one respects the page limits, so the previous arrow stays
    // off on page 0.
    EXPECT_EQ(arrows(), "off 100 / on 255");
}

TEST_F(PanelTest, SequentialLevelSwitchesOnOneToolAfterAnother) {
    std::vector<ActionProp*> tools = fill(4, false);
    send(Panel::EVENT_PROP_COMPLETE); // FREE: nothing changes
    EXPECT_EQ(panel->activeIndex, 0);
    EXPECT_EQ(enabled(tools), (std::vector<int>{0, 1, 2, 3}));

    panel->setActivationType(Panel::SEQUENTIAL);
    panel->ArrangeItems();
    EXPECT_EQ(enabled(tools), std::vector<int>{0});
    // Events 1 to 3 switch on tools 1 to 3. Tools already on stay on, because the events are sent
    // by hand and no tool has really finished.
    for (int i = 1; i <= 3; ++i) {
        send(Panel::EVENT_PROP_COMPLETE);
        EXPECT_TRUE(tools[i]->enabled) << i;
    }
    send(Panel::EVENT_PROP_COMPLETE);
    // The fourth event moves the index past the last tool, to 4, and must do so without touching a
    // tool that is not there.
    EXPECT_EQ(panel->activeIndex, 4);
    EXPECT_EQ(enabled(tools), (std::vector<int>{0, 1, 2, 3}));

    Panel* empty = Panel::create();
    scene_->addChild(empty);
    empty->setActivationType(Panel::SEQUENTIAL);
    send(Panel::EVENT_PROP_COMPLETE);
    // The index advances even on a panel without tools.
    EXPECT_EQ(empty->activeIndex, 1);
}

TEST_F(PanelTest, AFinishedToolSwitchesOnTheNextOneInASequentialLevel) {
    std::vector<ActionProp*> tools = fill(3, false);
    for (ActionProp* t : tools) {
        ActionOperation op;
        op.type = ActionOperation::APPLY_TO_BONE;
        op.boneName = "mouth";
        t->addAction(op);
    }
    panel->setActivationType(Panel::SEQUENTIAL);
    panel->ArrangeItems();
    tools[0]->NextAction(); // its only step is done: the tool completes and says so
    EXPECT_EQ(panel->activeIndex, 1);
    EXPECT_TRUE(tools[1]->enabled);
    EXPECT_FALSE(tools[2]->enabled);
    // The finished tool does not switch off at once, so its state is checked only after half a
    // second.
    stage_->stepSeconds(0.5);
    EXPECT_EQ(enabled(tools), std::vector<int>{1}) << "the finished tool switches itself off";
}

TEST_F(PanelTest, FoodRequestsCoverEveryFoodOnceAndNeverTheTissue) {
    std::vector<ActionProp*> tools = fill(5);
    tools[4]->setName("tissue");
    for (ActionProp* t : tools) t->eaten = false;
    // Four of the five tools, as the tissue does not count as food.
    panel->foodLeft = 4;
    // Fixes the random draws, so the foods come in the same order on each run.
    srand48(7);
    std::set<std::string> asked;
    for (int i = 0; i < 4; ++i) {
        const std::string food = panel->findUnEatenFood();
        ASSERT_FALSE(food.empty()) << i;
        EXPECT_TRUE(asked.insert(food).second) << food << " asked twice";
        for (ActionProp* t : tools)
            if (t->fileName == food) t->eaten = true;
    }
    EXPECT_EQ(asked, (std::set<std::string>{kTools[0], kTools[1], kTools[2], kTools[3]}));
    EXPECT_EQ(panel->findUnEatenFood(), "");
    EXPECT_EQ(panel->foodLeft, 0);
}

TEST_F(PanelTest, FoodRequestWithNothingLeftReturnsEmptyInsteadOfDrawingForever) {
    panel->foodLeft = 2;
    EXPECT_EQ(panel->findUnEatenFood(), "") << "no tools at all";
    std::vector<ActionProp*> tools = fill(2);
    tools[1]->setName("tissue");
    // A count higher than the foods that remain must not keep the search going: the one food is
    // returned, then an empty string, and the count ends at 0.
    panel->foodLeft = 3; // more than the one uneaten food
    tools[0]->eaten = false;
    EXPECT_EQ(panel->findUnEatenFood(), kTools[0]);
    tools[0]->eaten = true;
    EXPECT_EQ(panel->findUnEatenFood(), "");
    EXPECT_EQ(panel->foodLeft, 0);
}

TEST_F(PanelTest, CompleteHidesThePanelAndEveryTool) {
    std::vector<ActionProp*> tools = fill(4);
    panel->complete();
    EXPECT_FALSE(panel->isVisible());
    // Tools belong to the scene, so hiding the panel alone would leave those of the current page
    // on screen.
    EXPECT_TRUE(shown(tools).empty());
}
