/*
 * Taps and drags on menus in a running scene and checks when an item's callback runs and which
 * picture it shows. SetUp places a one-item menu whose callback counts activations. The tests then
 * vary the touch path, the enabled and visible flags, the menu's place on the scene tree and the
 * callback itself. The toggle and alignment tests build menus of their own; alignment is read from
 * positions alone, with no touch.
 */
#include "UiTest.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/MenuItemToggle.h"

#include <string>
#include <vector>

using stage::Menu;
using stage::MenuItemImage;
using stage::MenuItemToggle;
using stage::Vec2;

namespace {

class MenuTest : public uitest::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        item = MenuItemImage::create("normal.png", "pressed.png", [this](stage::Ref*) { ++activations; });
        menu = Menu::createWithItems({item});
        menu->setPosition(500, 500); // the item spans (450, 480)..(550, 520)
        scene->addChild(menu);
    }
    Menu* menu = nullptr;
    MenuItemImage* item = nullptr;
    int activations = 0;
};

} // namespace

TEST_F(MenuTest, ActivatesOnlyWhenTheTouchEndsOnAnEnabledItem) {
    struct Case {
        const char* name;
        std::vector<Vec2> path;
        int activations;
    };
    const Case cases[] = {
        {"tap", {{500, 500}, {500, 500}}, 1},
        {"ends outside", {{500, 500}, {600, 500}, {600, 500}}, 0},
        {"slides off and back", {{500, 500}, {700, 700}, {540, 510}, {540, 510}}, 1},
        {"begins outside", {{400, 500}, {500, 500}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        activations = 0;
        touch.down(c.path.front());
        for (std::size_t i = 1; i + 1 < c.path.size(); ++i) touch.move(c.path[i]);
        touch.up(c.path.back());
        EXPECT_EQ(activations, c.activations);
        EXPECT_FALSE(item->isSelected());
    }

    // The last case left activations at 0, and the check after these three taps relies on it. Each
    // switch is put back before the next, so a tap is stopped by one cause alone.
    item->setEnabled(false);
    touch.tap({500, 500});
    item->setEnabled(true);
    menu->setEnabled(false);
    touch.tap({500, 500});
    menu->setEnabled(true);
    scene->setVisible(false); // a hidden ancestor, as a closed panel
    touch.tap({500, 500});
    EXPECT_EQ(activations, 0);
    scene->setVisible(true);
    touch.tap({500, 500});
    EXPECT_EQ(activations, 1);

    // Taken off the scene (with cleanup) and put back, it listens again.
    menu->retain();
    menu->removeFromParent();
    scene->addChild(menu);
    // Released only once the scene holds the menu again; the retain kept it alive while it had no
    // parent.
    menu->release();
    touch.tap({500, 500});
    EXPECT_EQ(activations, 2);
}

TEST_F(MenuTest, PicturesFollowTheItemsState) {
    item->setDisabledImage(stage::Sprite::create("disabled.png"));
    // One digit each for the normal, selected and disabled picture, 1 when visible: "010" is the
    // pressed look alone. All three pictures are read, so the disabled one has to be set first.
    auto shown = [&] {
        std::string s;
        for (auto* p : {item->getNormalImage(), item->getSelectedImage(), item->getDisabledImage()})
            s += p->isVisible() ? "1" : "0";
        return s;
    };
    EXPECT_EQ(shown(), "100");
    touch.down({500, 500});
    EXPECT_EQ(shown(), "010");
    touch.move({800, 500});
    EXPECT_EQ(shown(), "100");
    touch.up({800, 500});
    item->setEnabled(false);
    EXPECT_EQ(shown(), "001");
    EXPECT_EQ(item->getContentSize(), stage::Size(100, 40));
}

TEST_F(MenuTest, ToggleSwitchesBeforeItsCallback) {
    std::vector<unsigned> seen;
    // Declared before it is made so that the callback can name it; the callback runs at a tap,
    // after the assignment.
    MenuItemToggle* toggle = nullptr;
    toggle = MenuItemToggle::createWithCallback(
        [&](stage::Ref* sender) {
            EXPECT_EQ(sender, toggle);
            seen.push_back(toggle->getSelectedIndex());
        },
        MenuItemImage::create("item.png"), MenuItemImage::create("item.png"), nullptr);
    // Both states use the same picture, so the opacity marks the second one.
    toggle->getSubItems().at(1)->setOpacity(150);
    auto* toggles = Menu::create(toggle, nullptr);
    toggles->setPosition(200, 200);
    scene->addChild(toggles);
    EXPECT_EQ(toggle->getContentSize(), stage::Size(60, 30));

    toggle->setSelectedIndex(1); // shows state 1 without running the callback
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(toggle->getSelectedItem()->getOpacity(), 150);
    touch.tap({200, 200});
    touch.tap({200, 200});
    touch.tap({200, 200});
    // The toggle stood at 1, so the first tap reports 0; a callback run before the switch would
    // have seen 1, 0, 1.
    EXPECT_EQ(seen, (std::vector<unsigned>{0, 1, 0}));
    EXPECT_EQ(toggle->getSelectedItem(), toggle->getSubItems().at(0));
    EXPECT_EQ(toggle->getSelectedItem()->getParent(), toggle); // only the shown state is on the tree
    EXPECT_EQ(toggle->getSubItems().at(1)->getParent(), nullptr);

    toggle->setEnabled(false);
    touch.tap({200, 200});
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(MenuTest, AlignsItemsInARowWithPadding) {
    auto* a = MenuItemImage::create("item.png");   // 60 wide
    auto* b = MenuItemImage::create("normal.png"); // 100 wide
    b->setScale(0.5f);                             // 50 wide on screen
    auto* c = MenuItemImage::create("item.png");
    auto* row = Menu::createWithItems({a, b, c});
    row->alignItemsHorizontallyWithPadding(40);
    // 60 + 40 + 50 + 40 + 60 = 250 wide, centred on the menu's origin.
    EXPECT_EQ(a->getPosition(), Vec2(-95, 0));
    // The row starts at -125, so the centres are -125 + 30 = -95, then -25 + 25 = 0, then 65 + 30
    // = 95. The scaled width of 50 counts for the middle item, not its 100.
    EXPECT_EQ(b->getPosition(), Vec2(0, 0));
    EXPECT_EQ(c->getPosition(), Vec2(95, 0));
    row->alignItemsVerticallyWithPadding(10);
    // The first item goes on top, as y grows upwards: 50 - 15 = 35. The x offsets of the row are
    // gone.
    EXPECT_EQ(a->getPosition(), Vec2(0, 35)); // 30 + 10 + 20 + 10 + 30 = 100 tall
    EXPECT_EQ(c->getPosition(), Vec2(0, -35));
    // A new menu stands at the middle of the window.
    EXPECT_EQ(Menu::create()->getPosition(), Vec2(960, 540));
}

TEST_F(MenuTest, ACallbackMayRemoveItsOwnMenu) {
    // Replaces the callback from SetUp, so it has to count by itself. The menu leaves the scene
    // while its own touch is still being handled.
    item->setCallback([this](stage::Ref*) {
        ++activations;
        menu->removeFromParent(); // as a popup closing at once from its own button
    });
    touch.tap({500, 500});
    EXPECT_EQ(activations, 1);
    stage.step();
    touch.tap({500, 500});
    EXPECT_EQ(activations, 1);
}
