/*
 * Checks that a slider's percent sets the width of its fill picture and that touches set the
 * percent. A touch is measured along the 200-wide bar, while the fill is cut from its own 190
 * pixels.
 */
#include "UiTest.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/Slider.h"

using stage::Slider;

namespace {

class SliderTest : public uitest::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        bar = Slider::create("bar.png", "fill.png");
        bar->setPosition(500, 500); // spans (400, 490)..(600, 510)
        scene->addChild(bar);
    }
    Slider* bar = nullptr;
};

} // namespace

TEST_F(SliderTest, PercentFillsTheProgressPictureFromTheLeft) {
    EXPECT_EQ(bar->getContentSize(), stage::Size(200, 20));
    // The width is 190 × percent / 100 with the percent held to 0..100 for drawing, so 89 gives
    // 169.1 and 105 gives 190, though getPercent() still returns 105.
    const struct {
        int percent;
        float width;
    } cases[] = {{0, 0}, {50, 95}, {89, 169.1f}, {100, 190}, {105, 190}, {-5, 0}};
    for (const auto& c : cases) {
        bar->setPercent(c.percent);
        EXPECT_EQ(bar->getPercent(), c.percent) << "kept as set";
        EXPECT_FLOAT_EQ(bar->getProgressWidth(), c.width) << c.percent;
        EXPECT_FLOAT_EQ(bar->getProgressRenderer()->getTextureRect().size.width, c.width) << c.percent;
    }
    // The 190 × 10 fill is centred on the 200 × 20 bar.
    EXPECT_EQ(bar->getProgressRenderer()->getPosition(), stage::Vec2(5, 5));
}

TEST_F(SliderTest, TouchSetsThePercentUnlessDisabled) {
    int changes = 0;
    bar->addEventListener([&](stage::Ref*, Slider::EventType) { ++changes; });
    touch.down({450, 500});
    // The bar starts at 400, so (450 - 400) / 200 is 25 percent.
    EXPECT_EQ(bar->getPercent(), 25);
    touch.move({700, 500});
    touch.up({700, 500});
    EXPECT_EQ(bar->getPercent(), 100);
    // Down and move each changed the percent; the up at the same point did not.
    EXPECT_EQ(changes, 2);

    bar->setTouchEnabled(false); // as a progress bar
    bar->setPercent(10);
    touch.tap({550, 500});
    EXPECT_EQ(bar->getPercent(), 10);
    // Neither setPercent() nor the ignored tap raised an event.
    EXPECT_EQ(changes, 2);
}
