/*
 * Passes key events straight to a KeyboardFocus and checks which menu item it focuses and presses.
 * SetUp builds a screen of four items, two above and two below, with the lower right one disabled.
 * The helpers turn results into names: focused() names the item holding the focus, and `pressed`
 * lists the items whose callbacks ran, in order.
 */
#include "support/StageTest.h"

#include "engine/director/View.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/KeyboardFocus.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include <string>
#include <vector>

namespace {

using stage::KeyCode;

class KeyboardFocusTest : public support::StageTest {
  protected:
    void SetUp() override {
        scene = stage::Scene::create();
        stage.run(scene);
        screen = layerWithMenu(scene, {{"a", 200, 800}, {"b", 600, 800}, {"c", 200, 300}, {"off", 600, 300}});
        items.at("off")->setEnabled(false);
        stage.step();
    }

    struct Place {
        std::string name;
        float x, y;
    };
    // A layer holding a menu of 100 × 60 items at the given centres; each press is noted in `pressed`.
    stage::Layer* layerWithMenu(stage::Scene* s, const std::vector<Place>& places) {
        auto* layer = stage::Layer::create();
        auto* menu = stage::Menu::create();
        // A new menu stands at the middle of the window; with the menu at the origin, item
        // positions are scene positions.
        menu->setPosition(0, 0);
        for (const Place& p : places) {
            // The name is copied into the callback, which runs after `places` is gone.
            auto* item = stage::MenuItem::create([this, n = p.name](stage::Ref*) { pressed.push_back(n); });
            item->setContentSize({100, 60});
            item->setPosition(p.x, p.y);
            menu->addChild(item);
            items[p.name] = item;
        }
        layer->addChild(menu);
        s->addChild(layer);
        return layer;
    }
    bool key(KeyCode k, bool shift = false) { return focus.handle({k, true, shift}); }
    // Looks the focused item up by pointer and gives an empty string when none of the noted items
    // has the focus.
    std::string focused() const {
        for (const auto& [name, item] : items)
            if (item == focus.focused()) return name;
        return "";
    }

    // The ring joins the scene as its front-most child; it must not hide the screen from the focus.
    stage::KeyboardFocus focus{[] { return stage::Node::create(); }};
    stage::Scene* scene = nullptr;
    stage::Layer* screen = nullptr;
    std::map<std::string, stage::MenuItem*> items;
    std::vector<std::string> pressed;
};

TEST_F(KeyboardFocusTest, TabGoesInReadingOrderArrowsGoTheirWayAndDisabledItemsAreSkipped) {
    std::vector<std::string> seen;
    // Three items are enabled, so the fourth Tab wraps round to the first.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(key(KeyCode::Tab));
        seen.push_back(focused());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "a"}));
    // Shift turns Tab round: from "a", the first, it wraps back to "c", the last.
    key(KeyCode::Tab, true);
    EXPECT_EQ(focused(), "c");
    // "a" stands straight above "c"; "b" is higher too, but 400 to the side.
    key(KeyCode::Up);
    EXPECT_EQ(focused(), "a");
    key(KeyCode::Right);
    EXPECT_EQ(focused(), "b");
    key(KeyCode::Right); // nothing further right: stays
    EXPECT_EQ(focused(), "b");
    key(KeyCode::Down); // "off" lies below but is disabled; "c" is the only one down there
    EXPECT_EQ(focused(), "c");
}

TEST_F(KeyboardFocusTest, EnterAndSpacePressTheFocusedItemAsATapWould) {
    EXPECT_FALSE(key(KeyCode::Enter)) << "nothing focused yet";
    key(KeyCode::Tab);
    key(KeyCode::Tab);
    EXPECT_TRUE(key(KeyCode::Enter));
    EXPECT_TRUE(key(KeyCode::Space));
    EXPECT_EQ(pressed, (std::vector<std::string>{"b", "b"}));
    EXPECT_EQ(stage.view().getActiveTouchCount(), 0u);
}

TEST_F(KeyboardFocusTest, OnlyTheFrontMostLayerCanBeFocused) {
    // Added last, so it lies in front of the first screen, whose enabled items must now be passed
    // over.
    layerWithMenu(scene, {{"popup", 960, 540}});
    stage.step();
    key(KeyCode::Tab);
    EXPECT_EQ(focused(), "popup");
    key(KeyCode::Tab);
    EXPECT_EQ(focused(), "popup");
    EXPECT_FALSE(key(KeyCode::Back)) << "Back is the scenes' own";
}

} // namespace
