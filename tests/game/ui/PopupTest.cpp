/*
 * Opens popups over a touch-catching node and checks their fades, who gets a touch, and how they
 * close. PopupDelegates is the bare host: a veil and a container for content, closed by a touch
 * that the content leaves alone. Popup adds a panel, a title, and a message or a menu. A permitted
 * dismissal clicks and runs the callback at once, and then the popup leaves the scene, either
 * straight away or after a fade that is over within 0.2 s. Tests that look at a popup after that
 * must hold a reference to it.
 */
#include "UiFixture.h"

#include "game/ui/Popup.h"
#include "game/ui/PopupDelegates.h"

#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "support/TouchDriver.h"

using namespace stage;
using UICustom::Popup;
using UICustom::PopupDelegates;

namespace {
const Vec2 kCentre{960, 540};
const Vec2 kCorner{40, 40};
constexpr const char* kClick = "res/Sounds/buttonClick.mp3";
} // namespace

class PopupTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        writePicture("res/UI/white.png", 4, 4);
        writePicture("res/UI/pause panel.png", 600, 400);
        writePicture("res/UI/Resume.png", 100, 100);
        writePicture("res/UI/Home.png", 100, 100);
        catchTouchesBelow();
    }

    // Returns the popup with its own type, so tests can open it and use its members in one
    // expression. The z-order is just under the largest int, far above the touch catcher at 0.
    template <class P> P* open(P* popup) {
        scene_->addChild(popup, 2147483642);
        return popup;
    }
    // Searches only the container's direct children and gives null when there is no menu, which
    // the message test uses to show that there are no buttons.
    static Menu* menuOf(PopupDelegates* p) {
        for (Node* n : p->container->getChildren())
            if (auto* m = dynamic_cast<Menu*>(n)) return m;
        return nullptr;
    }
    static Label* labelIn(Node* node) {
        for (Node* n : node->getChildren())
            if (auto* l = dynamic_cast<Label*>(n)) return l;
        return nullptr;
    }
    // An item's position is in the menu's space, so the menu does the conversion. Index 0 is
    // resume and 1 is home.
    static Vec2 worldOfItem(Menu* menu, std::size_t i) {
        Node* item = menu->getChildren().at(i);
        return menu->convertToWorldSpace(item->getPosition());
    }
};

TEST_F(PopupTest, VeilDarkensAndContainerSitsAtTheWindowCentre) {
    PopupDelegates* p = open(PopupDelegates::create());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->container->getParent(), p);
    EXPECT_EQ(p->container->getPosition(), kCentre);
    EXPECT_EQ(p->background, nullptr);
    EXPECT_TRUE(p->dismissible);
    EXPECT_EQ(p->getOpacity(), 0);

    stage_->stepSeconds(0.2);
    // 150 is the popup's own opacity after fading in; the veil's 100 is a separate value.
    EXPECT_EQ(p->getOpacity(), 150);
    Node* veil = p->getChildren().at(0);
    EXPECT_EQ(veil->getLocalZOrder(), -10);
    EXPECT_EQ(veil->getOpacity(), 100);
    EXPECT_EQ(veil->getColor(), Color3B::BLACK);
    Rect box = veil->getBoundingBox();
    // The 4 × 4 picture keeps its content size; it is scaling that makes the bounding box reach
    // both corners of the window.
    ASSERT_EQ(veil->getContentSize(), Size(4, 4));
    EXPECT_TRUE(box.containsPoint({0, 0}) && box.containsPoint({1920, 1080}));
}

TEST_F(PopupTest, EverythingShownFadesInAndOutWithThePopup) {
    Popup* p = open(Popup::createAsConfirmDialogue("", "Paused", [] {}));
    ASSERT_NE(p, nullptr);
    Node* panel = p->background;
    Node* game = Node::create(); // what a mini-game host holds
    p->container->addChild(game);
    Node* veil = p->getChildren().at(0);
    Node* button = menuOf(p)->getChildren().at(0);
    // Four frames are about 0.07 s, part of the way through the fade, so a popup that appeared at
    // once would fail here.
    step(4);
    for (const Node* shown : std::vector<Node*>{panel, game, button}) {
        EXPECT_GT(shown->getDisplayedOpacity(), 0);
        EXPECT_LT(shown->getDisplayedOpacity(), 200);
    }
    stage_->stepSeconds(0.2);
    // Content must end fully opaque although the popup itself settles at 150, so that value must
    // not dim its children.
    for (const Node* shown : std::vector<Node*>{panel, game, button}) EXPECT_EQ(shown->getDisplayedOpacity(), 255);

    // Keeps the popup and its children alive after the fade has taken it off the scene, so the
    // pointers below stay valid.
    RefPtr<Popup> keep(p);
    p->dismiss(true);
    step(4);
    EXPECT_LT(panel->getDisplayedOpacity(), 200);
    EXPECT_GT(panel->getDisplayedOpacity(), 0);
    EXPECT_LT(game->getDisplayedOpacity(), 200);
    EXPECT_LT(veil->getOpacity(), 100);
    stage_->stepSeconds(0.2);
    EXPECT_EQ(p->getParent(), nullptr);
}

TEST_F(PopupTest, BareHostClosesOnceOnTheFirstTouchAndNothingBelowIsTouched) {
    PopupDelegates* p = open(PopupDelegates::create());
    int calls = 0;
    p->setDismissCallback([&calls] { ++calls; });
    // The test's own reference lets it look at the content after the popup is gone. A count of 1
    // at the end shows that the container has released it.
    RefPtr<Node> content(Node::create());
    p->container->addChild(content.get());

    tapAt(kCorner);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(timesPlayed(kClick), 1);
    EXPECT_TRUE(p->isDismissing());
    // Still fading out: a second touch is swallowed and changes nothing.
    tapAt(kCentre);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(timesPlayed(kClick), 1);
    EXPECT_EQ(touchesBelow_, 0);

    stage_->stepSeconds(0.2);
    // The popup left the scene and was freed with its container.
    EXPECT_EQ(content->getParent(), nullptr);
    EXPECT_EQ(content->getReferenceCount(), 1u);
    EXPECT_FALSE(content->isRunning());

    tapAt(kCentre);
    // The catcher gets its first touch only now, so the popup no longer swallows touches once it
    // has left.
    EXPECT_EQ(touchesBelow_, 1);
}

TEST_F(PopupTest, ContentGetsItsTouchesBeforeTheVeil) {
    PopupDelegates* p = open(PopupDelegates::create());
    int contentTouches = 0;
    Node* game = Node::create();
    game->setContentSize(Size(200, 200));
    game->setPosition(-100, -100);
    p->container->addChild(game, 2147483647);
    EventListenerTouchOneByOne* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    // Returning false outside the square passes the touch on to the popup, which closes. Returning
    // true claims it, and swallowing keeps it from the popup.
    l->onTouchBegan = [&contentTouches, game](Touch* t) {
        Vec2 local = game->convertToNodeSpace(t->getLocation());
        if (!Rect(Vec2::ZERO, game->getContentSize()).containsPoint(local)) return false;
        ++contentTouches;
        return true;
    };
    game->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, game);

    tapAt(kCentre);
    EXPECT_EQ(contentTouches, 1);
    EXPECT_FALSE(p->isDismissing());
    tapAt(kCorner);
    EXPECT_EQ(contentTouches, 1);
    EXPECT_TRUE(p->isDismissing());
}

TEST_F(PopupTest, UndismissibleHostSwallowsTouchesUntilItsContentEndsIt) {
    RefPtr<PopupDelegates> p(open(PopupDelegates::create()));
    p->dismissible = false;
    std::vector<std::string> order;
    p->setDismissCallback([&order] { order.push_back("first"); });
    // A second callback replaces the first, so "first" must never turn up. The text records that
    // the callback runs while the popup is still in the scene, even when no fade follows.
    p->setDismissCallback([&order, &p] { order.push_back(p->getParent() ? "second, attached" : "second, detached"); });

    for (Vec2 at : {kCorner, kCentre}) tapAt(at);
    // The flag blocks calls to dismiss() as well as touches: no click, no callback, no removal.
    p->dismiss(true);
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(timesPlayed(kClick), 0);
    EXPECT_EQ(touchesBelow_, 0);
    EXPECT_EQ(p->getParent(), scene_);

    // Content that wants to end such a host has to set the flag back before it calls dismiss().
    p->dismissible = true;
    p->dismiss(false);
    EXPECT_EQ(order, std::vector<std::string>{"second, attached"});
    EXPECT_EQ(timesPlayed(kClick), 1);
    EXPECT_EQ(p->getParent(), nullptr);
    // Dismissing again after the removal must not run the callback a second time.
    p->dismiss(false);
    EXPECT_EQ(order.size(), 1u);
}

TEST_F(PopupTest, DismissCallbackMayDropTheLastReference) {
    RefPtr<PopupDelegates> held(open(PopupDelegates::create()));
    step(1);
    // The callback removes the popup from the scene and drops the test's reference while dismiss()
    // is still running, so dismiss() cannot count on either of them to keep the popup alive.
    held->setDismissCallback([&held] {
        held->removeFromParent();
        held.reset();
    });
    tapAt(kCorner);
    EXPECT_EQ(held, nullptr);
    // Runs on for the length of a fade, so that anything still scheduled on the popup would get
    // its turn.
    step(12);
}

TEST_F(PopupTest, PanelKeepsTheMessageOpenAndATouchBeyondClosesIt) {
    // The pause overlay rescales the container to the window; the panel's box follows it.
    for (float scale : {1.0f, 0.5f}) {
        Popup* p = open(Popup::createAsMessage("Title", "Hello"));
        ASSERT_NE(p, nullptr);
        p->container->setScale(scale);
        int calls = 0;
        p->setDismissCallback([&calls] { ++calls; });
        EXPECT_EQ(menuOf(p), nullptr) << "a message has no buttons";
        ASSERT_NE(p->background, nullptr);
        EXPECT_EQ(p->background->getParent(), p->container);

        tapAt(kCentre + Vec2(290, 190) * scale); // inside the 600 × 400 panel, near its corner
        EXPECT_EQ(calls, 0) << scale;
        EXPECT_FALSE(p->isDismissing());

        tapAt(kCentre + Vec2(310, 0) * scale);
        EXPECT_EQ(calls, 1) << scale;
        stage_->stepSeconds(0.2);
    }
    // One click for each of the two closings; the taps on the panel made no sound.
    EXPECT_EQ(timesPlayed(kClick), 2);
    EXPECT_EQ(touchesBelow_, 0);
}

TEST_F(PopupTest, MessageLabelIsStyledAndCentred) {
    Popup* p = open(Popup::createAsMessage("Title", "Hello"));
    Label* label = nullptr;
    for (Node* n : p->container->getChildren())
        if (auto* l = dynamic_cast<Label*>(n)) label = l;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Hello");
    EXPECT_EQ(label->getFontFile(), "fonts/Dimbo Regular.ttf");
    EXPECT_EQ(label->getFontSize(), 45);
    EXPECT_EQ(label->getLocalZOrder(), 3);
    EXPECT_EQ(label->getPosition(), Vec2(0, -25));
    EXPECT_EQ(label->getOutlineSize(), 4);
    EXPECT_TRUE(label->isShadowEnabled());
    EXPECT_EQ(label->getShadowOffset(), Size(0, -2));
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::CENTER);
    EXPECT_EQ(label->getVerticalAlignment(), TextVAlignment::CENTER);

    // A ready-made label is taken into the container as it is, and the message text passed with it
    // is not used.
    Label* own = Label::createWithTTF("mine", "fonts/Dimbo Regular.ttf", 30);
    Popup* q = open(Popup::create("", "ignored", own, nullptr));
    EXPECT_EQ(own->getParent(), q->container);
    EXPECT_EQ(own->getString(), "mine");
}

TEST_F(PopupTest, TitleSitsInThePanelsTopBandAndAnEmptyOneShowsNothing) {
    Popup* p = open(Popup::createAsConfirmDialogue("PAUSE", "", [] {}));
    ASSERT_NE(p->background, nullptr);
    Label* title = labelIn(p->background);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "PAUSE");
    EXPECT_EQ(title->getFontFile(), "fonts/Dimbo Regular.ttf");
    // The 600 × 400 panel is centred on the window; its band is the top fifth.
    const Vec2 at = p->background->convertToWorldSpace(title->getPosition());
    EXPECT_EQ(at.x, kCentre.x);
    // The top fifth of a 400 high panel lies 120 to 200 above the centre, so the title must be
    // between 660 and 740.
    EXPECT_GT(at.y, kCentre.y + 0.3f * 400);
    EXPECT_LT(at.y, kCentre.y + 0.5f * 400);

    Popup* message = open(Popup::createAsMessage("", "Hello"));
    EXPECT_EQ(labelIn(message->background), nullptr);
}

TEST_F(PopupTest, HomeRunsItsCallbackBeforeTheFadeAndResumeOnlyDismisses) {
    std::vector<std::string> order;
    Popup* p = nullptr;
    // The lambda takes `p` by reference because it is made before the popup exists; by the time of
    // the tap `p` has been assigned.
    p = open(Popup::createAsConfirmDialogue(
        "", "Paused", [&order, &p] { order.push_back(p->isDismissing() ? "home, closing" : "home, open"); }));
    p->setDismissCallback([&order] { order.push_back("dismissed"); });
    step(12);
    Menu* menu = menuOf(p);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->getChildrenCount(), 2u);
    EXPECT_EQ(menu->getLocalZOrder(), 2);
    // Resume stands left of home.
    EXPECT_LT(worldOfItem(menu, 0).x, worldOfItem(menu, 1).x);

    tapAt(worldOfItem(menu, 1));
    // Home runs its callback while the popup is still open, and only then does the dismissal
    // begin.
    EXPECT_EQ(order, (std::vector<std::string>{"home, open", "dismissed"}));
    EXPECT_EQ(timesPlayed(kClick), 1);
    EXPECT_EQ(touchesBelow_, 0);

    order.clear();
    RefPtr<Popup> q(open(Popup::createAsConfirmDialogue("", "Paused", [&order] { order.push_back("home"); })));
    q->setDismissCallback([&order] { order.push_back("dismissed"); });
    // Gives the new popup time to fade in and the first one time to finish leaving before the next
    // tap.
    step(12);
    tapAt(worldOfItem(menuOf(q.get()), 0));
    EXPECT_EQ(order, std::vector<std::string>{"dismissed"});
    stage_->stepSeconds(0.2);
    EXPECT_EQ(q->getParent(), nullptr);
}
