#include "UiTest.h"

#include "engine/ui/Button.h"
#include "engine/ui/NineSliceSprite.h"
#include "engine/ui/ScrollView.h"

#include <vector>

using stage::ScrollView;
using stage::Vec2;
using Event = stage::ScrollView::EventType;

namespace {

// A 1000 × 400 view at (100, 100) onto a 3000-wide container, like a level map.
class ScrollViewTest : public uitest::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        view = ScrollView::create();
        view->setDirection(ScrollView::Direction::HORIZONTAL);
        view->setContentSize({1000, 400});
        view->setInnerContainerSize({3000, 200});
        view->setPosition(100, 100);
        view->addEventListener([this](stage::Ref*, Event e) { events.push_back(e); });
        scene->addChild(view);
    }
    int count(Event e) const {
        int n = 0;
        for (Event x : events) n += x == e;
        return n;
    }
    float x() const { return view->getInnerContainerPosition().x; }

    ScrollView* view = nullptr;
    std::vector<Event> events;
};

} // namespace

TEST_F(ScrollViewTest, InnerContainerIsAtLeastTheViewAndTopAligned) {
    EXPECT_EQ(view->getInnerContainerSize(), stage::Size(3000, 400)); // 200 high grows to the view's 400
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
    auto* child = stage::Node::create();
    view->addChild(child);
    EXPECT_EQ(child->getParent(), view->getInnerContainer());
    view->jumpToPercentHorizontal(100);
    EXPECT_EQ(x(), -2000);
    view->jumpToPercentHorizontal(250); // clamped
    EXPECT_EQ(x(), -2000);
    view->jumpToPercentHorizontal(50);
    EXPECT_FLOAT_EQ(view->getScrolledPercentHorizontal(), 50);
    EXPECT_EQ(count(Event::SCROLLING_BEGAN), 0);
}

TEST_F(ScrollViewTest, OnlyAFingerDragRaisesScrollingBegan) {
    // A tap and a wobble below the drag threshold move nothing and raise nothing.
    touch.tap({600, 300});
    touch.down({600, 300});
    touch.move({604, 303});
    touch.up({604, 303});
    EXPECT_EQ(x(), 0);
    EXPECT_TRUE(events.empty());

    // Scrolling by code over time raises no SCROLLING_BEGAN either.
    view->scrollToPercentHorizontal(50, 1.0f, false);
    stage.step(60);
    EXPECT_EQ(x(), -1000);
    EXPECT_EQ(count(Event::SCROLLING_BEGAN), 0);
    EXPECT_EQ(count(Event::AUTOSCROLL_ENDED), 1);

    // A drag raises it once, follows the finger along x only, and stops at the edge.
    events.clear();
    touch.drag({600, 300}, {300, 350}, 10, [&] { stage.step(); });
    EXPECT_EQ(count(Event::SCROLLING_BEGAN), 1);
    EXPECT_EQ(count(Event::SCROLLING_ENDED), 1);
    EXPECT_EQ(events.front(), Event::SCROLLING_BEGAN);
    EXPECT_EQ(x(), -1300);
    EXPECT_EQ(view->getInnerContainerPosition().y, 0);
    touch.drag({300, 300}, {1700, 300}, 4); // 1400 to the right, past the left edge
    EXPECT_EQ(x(), 0);
    EXPECT_EQ(count(Event::SCROLL_TO_LEFT), 1);
}

TEST_F(ScrollViewTest, ScrollsToAPercentOverTime) {
    view->scrollToPercentHorizontal(100, 1.0f, false);
    stage.step(30);
    EXPECT_NEAR(x(), -1000, 1); // linear: half way at half time
    EXPECT_TRUE(view->isAutoScrolling());
    stage.step(30);
    EXPECT_EQ(x(), -2000);
    EXPECT_FALSE(view->isAutoScrolling());

    view->scrollToPercentHorizontal(0, 1.0f, true);
    stage.step(30);
    EXPECT_NEAR(x(), -2000 + 2000 * 0.875f, 1); // eased out: 1 - (1 - 0.5)^3 of the way
    stage.step(30);
    EXPECT_EQ(x(), 0);

    // A drag takes over from a scroll under way; a touch that does not drag leaves it running.
    view->scrollToPercentHorizontal(100, 1.0f, false);
    stage.step(10);
    touch.tap({600, 300});
    stage.step(5);
    EXPECT_TRUE(view->isAutoScrolling());
    touch.drag({600, 300}, {500, 300}, 2);
    EXPECT_FALSE(view->isAutoScrolling());
    float left = x();
    stage.step(30);
    EXPECT_EQ(x(), left);
}

TEST_F(ScrollViewTest, ADragThatBeginsOnAButtonScrollsAndCancelsTheButton) {
    auto* button = stage::Button::create("normal.png");
    button->setPosition(500, 200); // world (600, 300)
    int clicks = 0;
    button->addClickEventListener([&](stage::Ref*) { ++clicks; });
    view->addChild(button);

    touch.tap({600, 300});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(events.empty()); // the button took the tap; the view did not move

    touch.drag({600, 300}, {400, 300}, 5);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(count(Event::SCROLLING_BEGAN), 1);
    EXPECT_EQ(x(), -200);

    // Disabled buttons do not claim, so the view gets the drag directly.
    button->setEnabled(false);
    touch.drag({400, 300}, {300, 300}, 5);
    EXPECT_EQ(count(Event::SCROLLING_BEGAN), 2);
    EXPECT_EQ(x(), -300);
}

TEST_F(ScrollViewTest, ClipsItsContentUnlessTurnedOff) {
    auto* button = stage::Button::create("normal.png");
    button->setPosition(1500, 200); // beyond the view's right edge
    int clicks = 0;
    button->addClickEventListener([&](stage::Ref*) { ++clicks; });
    view->addChild(button);
    auto clipDepth = [&] {
        stage.step();
        for (const auto& d : stage.renderer().draws())
            if (d.node == button->getNormalRenderer()) return d.clipDepth;
        return -1;
    };
    EXPECT_EQ(clipDepth(), 1);
    touch.tap({1600, 300}); // outside the view: a clipped-away button cannot be touched
    EXPECT_EQ(clicks, 0);

    view->setClippingEnabled(false);
    EXPECT_EQ(clipDepth(), 0);
    touch.tap({1600, 300});
    EXPECT_EQ(clicks, 1);
}
