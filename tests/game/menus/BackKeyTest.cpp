// The Back key (Escape on a desktop, a phone's back button) goes back one screen in the menus and asks
// a grown-up before the game closes from the home screen.
#include "MenusFixture.h"

#include "game/menus/HomeScene.h"
#include "game/menus/SelectBuildingScene.h"
#include "game/menus/SelectLevelScene.h"
#include "game/ui/Popup.h"

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/scene/Scene.h"
#include "engine/services/SettingsStore.h"

#include <gtest/gtest.h>

namespace {

class BackKeyTest : public MenusFixture {
  protected:
    bool back() { return stage::Director::getInstance()->getView()->handleKey({stage::KeyCode::Back}); }
    static UICustom::Popup* question() {
        for (stage::Node* child : stage::Director::getInstance()->getRunningScene()->getChildren())
            if (auto* popup = dynamic_cast<UICustom::Popup*>(child); popup && !popup->isDismissing()) return popup;
        return nullptr;
    }
    // The answer buttons are named after their numbers; the right one is the sum in the message.
    static stage::Node* answer(bool right) {
        UICustom::Popup* q = question();
        std::vector<stage::Node*> found;
        std::function<void(stage::Node*)> walk = [&](stage::Node* n) {
            if (n->getName().rfind("answer", 0) == 0) found.push_back(n);
            for (stage::Node* c : n->getChildren()) walk(c);
        };
        walk(q);
        int lo = 1000;
        for (stage::Node* n : found) lo = std::min(lo, std::stoi(n->getName().substr(6)));
        // Answers are sum - 1, sum, sum + 1 in some order.
        for (stage::Node* n : found)
            if ((std::stoi(n->getName().substr(6)) == lo + 1) == right) return n;
        return nullptr;
    }
};

TEST_F(BackKeyTest, BackGoesOneScreenBackThroughTheMenus) {
    show(SelectLevelScene::createScene());
    EXPECT_TRUE(back());
    step(2);
    EXPECT_FALSE(back()) << "no key during the fade";
    stage_->stepSeconds(0.6);
    ASSERT_NE(shown<SelectBuildingScene>(), nullptr);
    EXPECT_TRUE(back());
    stage_->stepSeconds(1.2);
    EXPECT_NE(shown<HomeScene>(), nullptr);
}

TEST_F(BackKeyTest, TheHomeScreenAsksAGrownUpBeforeTheGameCloses) {
    show(HomeScene::createScene());
    ASSERT_TRUE(back());
    step(1);
    ASSERT_NE(question(), nullptr);
    EXPECT_TRUE(back()); // Back again: the question closes, the game goes on
    stage_->stepSeconds(0.5);
    EXPECT_EQ(question(), nullptr);

    back();
    step(1);
    ASSERT_NE(answer(false), nullptr);
    touch_.tap(centreOf(answer(false)));
    stage_->stepSeconds(0.5);
    EXPECT_EQ(question(), nullptr);
    EXPECT_FALSE(stage::Director::getInstance()->isEnded());

    back();
    step(1);
    touch_.tap(centreOf(answer(true)));
    EXPECT_TRUE(stage::Director::getInstance()->isEnded());
}

} // namespace
