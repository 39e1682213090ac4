/*
 * Sends simulated touches to a button in a running scene and checks its touch phases, its clicks,
 * the picture drawn and its size. SetUp puts one 100 × 40 button on the scene with two listeners,
 * one logging phases and one counting clicks, and the tests compare these logs with what a touch
 * path should give. Later tests first change the button's state, parent, pictures or size, then
 * look at what the change did to the touch area or the drawn picture.
 */
#include "UiTest.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/ui/Button.h"
#include "engine/ui/NineSliceSprite.h"

#include <optional>
#include <vector>

using stage::Vec2;
using stage::Widget;
using Type = stage::Widget::TouchEventType;

namespace {

class ButtonTest : public uitest::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        button = stage::Button::create("normal.png", "pressed.png");
        button->setPosition(400, 300); // spans (350, 280)..(450, 320)
        scene->addChild(button);
        button->addTouchEventListener([this](stage::Ref*, Type t) { phases.push_back(t); });
        button->addClickEventListener([this](stage::Ref*) { ++clicks; });
    }
    stage::Button* button = nullptr;
    std::vector<Type> phases;
    int clicks = 0;
};

} // namespace

TEST_F(ButtonTest, ClicksOnlyWhenTheTouchEndsInside) {
    struct Case {
        const char* name;
        std::vector<Vec2> path; // down, moves..., up
        int clicks;
        std::optional<Type> last; // none: the touch was never claimed
    };
    const Case cases[] = {
        {"tap", {{400, 300}, {400, 300}}, 1, Type::ENDED},
        {"ends outside", {{400, 300}, {500, 300}, {500, 300}}, 0, Type::CANCELED},
        {"leaves and comes back", {{400, 300}, {600, 300}, {420, 310}, {420, 310}}, 1, Type::ENDED},
        {"ends just past the edge", {{449, 300}, {451, 300}}, 0, Type::CANCELED},
        {"begins outside", {{460, 300}, {400, 300}}, 0, std::nullopt},
    };
    // All cases share the fixture's button, so the logs are cleared for each one and a case must
    // leave the button released.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        phases.clear();
        clicks = 0;
        touch.down(c.path.front());
        // Sends the points between the first and the last; a two-point path such as the plain tap
        // has none, so up follows down with no move.
        for (std::size_t i = 1; i + 1 < c.path.size(); ++i) touch.move(c.path[i]);
        touch.up(c.path.back());
        EXPECT_EQ(clicks, c.clicks);
        if (!c.last) {
            EXPECT_TRUE(phases.empty());
        } else {
            ASSERT_FALSE(phases.empty());
            EXPECT_EQ(phases.front(), Type::BEGAN);
            EXPECT_EQ(phases.back(), *c.last);
        }
        EXPECT_FALSE(button->isHighlighted());
    }
}

TEST_F(ButtonTest, DisabledOrHiddenButtonsLetTouchesThrough) {
    int below = 0;
    auto* listener = stage::EventListenerTouchOneByOne::create();
    // Counts the touch, then claims it by returning true; the comma puts the count first.
    listener->onTouchBegan = [&](stage::Touch*) { return ++below, true; };
    stage::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);

    button->setEnabled(false);
    touch.tap({400, 300});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(phases.empty());
    EXPECT_EQ(below, 1);

    button->setEnabled(true);
    auto* holder = stage::Node::create();
    scene->addChild(holder);
    // Passing false leaves out the cleanup, and the last tap shows that the listeners outlive the
    // move to another parent.
    button->removeFromParentAndCleanup(false);
    holder->addChild(button);
    // Hides the parent and not the button itself: a button under a hidden ancestor must not take
    // touches either.
    holder->setVisible(false);
    touch.tap({400, 300});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(below, 2);

    holder->setVisible(true);
    touch.tap({400, 300});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(below, 2); // swallowed by the button
}

TEST_F(ButtonTest, ShowsPressedAndDisabledLooks) {
    // Draws a frame and joins the file names of whichever button pictures were drawn, so two
    // pictures showing at once would give a longer string and fail the comparison.
    auto drawnPicture = [&]() -> std::string {
        stage.step();
        std::string shown;
        for (const auto& d : stage.renderer().draws())
            if (d.node == button->getNormalRenderer() || d.node == button->getPressedRenderer() ||
                d.node == button->getDisabledRenderer())
                shown += std::filesystem::path(d.picture).filename().string() + (d.grey ? " grey" : "");
        return shown;
    };
    EXPECT_EQ(drawnPicture(), "normal.png");
    touch.down({400, 300});
    EXPECT_EQ(drawnPicture(), "pressed.png");
    touch.move({600, 300});
    EXPECT_EQ(drawnPicture(), "normal.png");
    touch.up({600, 300});

    button->setEnabled(false);
    EXPECT_EQ(drawnPicture(), "normal.png grey"); // no disabled picture: the normal one in grey
    button->loadTextureDisabled("disabled.png");
    EXPECT_EQ(drawnPicture(), "disabled.png");
    button->setEnabled(true);
    EXPECT_EQ(drawnPicture(), "normal.png");
}

TEST_F(ButtonTest, StretchedButtonsTakeTheirSizeFromTheCaller) {
    EXPECT_EQ(button->getContentSize(), stage::Size(100, 40));
    button->setContentSize({300, 90}); // ignored: the picture decides
    EXPECT_EQ(button->getContentSize(), stage::Size(100, 40));
    // Must come before setContentSize, which has no effect on an unstretched button, as the lines
    // above show.
    button->setScale9Enabled(true);
    button->setCapInsets({4, 4, 8, 8});
    button->setContentSize({140, 60});
    EXPECT_EQ(button->getContentSize(), stage::Size(140, 60));
    EXPECT_EQ(button->getNormalRenderer()->getContentSize(), stage::Size(140, 60));
    EXPECT_EQ(button->getPressedRenderer()->getContentSize(), stage::Size(140, 60));
    // The touch area follows: (330, 270)..(470, 330).
    touch.tap({465, 325});
    // (465, 325) lies outside the unstretched (350, 280)..(450, 320), so a click here proves that
    // the touch area grew.
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AClickMayRemoveTheButton) {
    // Takes the place of the listener from SetUp: if both ran, one tap would count 2.
    button->addClickEventListener([this](stage::Ref*) {
        ++clicks;
        button->removeFromParent();
    });
    touch.tap({400, 300});
    EXPECT_EQ(clicks, 1);
    stage.step();
    touch.tap({400, 300});
    EXPECT_EQ(clicks, 1);
}
