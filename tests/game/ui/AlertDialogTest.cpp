/*
 * Builds alert dialogs and checks the layout that the builder computes, then taps them to see
 * which touches close them or run a callback. The panel is the dialog's first child; title and
 * message are labels directly on it, while buttons sit one level deeper in a row node. Most
 * expected sizes follow from the stub font metrics, so they can be worked out by hand from the
 * number of characters. The last test covers the button and label helpers on their own.
 */
#include "UiFixture.h"

#include "game/ui/AlertDialogBuilder.h"
#include "game/ui/ButtonHelper.h"
#include "game/ui/Dialog.h"
#include "game/ui/LabelHelper.h"

#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/NineSliceSprite.h"
#include "engine/ui/Text.h"

using namespace stage;
using common::AlertDialogBuilder;
using common::Dialog;

// Labels measure with the stub rasteriser: a character is half the font size wide, a line 1.25 × high.
class AlertDialogTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        writePicture("images/btn_basic.png", 16, 16);
        writePicture("images/btn_basic_pressed.png", 16, 16);
        catchTouchesBelow();
    }
    // Relies on the panel being added to the dialog before anything else; the cast is unchecked,
    // so another first child would be misread.
    static ImageView* panelOf(Dialog* d) { return static_cast<ImageView*>(d->getChildren().at(0)); }
    // Keeps child order, which is why callers can take the front label as the title and the back
    // one as the message.
    static std::vector<Label*> labelsOf(ImageView* panel) {
        std::vector<Label*> labels;
        for (Node* n : panel->getChildren())
            if (auto* l = dynamic_cast<Label*>(n)) labels.push_back(l);
        return labels;
    }
    // Looks at grandchildren of the panel, since the buttons hang in a row node; a button placed
    // straight on the panel would be missed.
    static std::vector<Button*> buttonsOf(ImageView* panel) {
        std::vector<Button*> buttons;
        for (Node* n : panel->getChildren())
            for (Node* c : n->getChildren())
                if (auto* b = dynamic_cast<Button*>(c)) buttons.push_back(b);
        return buttons;
    }
    // Goes through the node's own space, so the result is the visible centre whatever its anchor
    // point is.
    static Vec2 centreOf(Node* n) {
        const Size& s = n->getContentSize();
        return n->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
    }
};

TEST_F(AlertDialogTest, ShortMessageAloneGetsTheNarrowestPanelAndNoRow) {
    auto builder = AlertDialogBuilder::create();
    builder->setMessage(std::string(18, 'm')); // 198 wide
    Dialog* d = builder->build();
    d->open(scene_);
    EXPECT_EQ(d->getLocalZOrder(), 10000);
    EXPECT_EQ(d->getContentSize(), Size(1920, 1080));

    ImageView* panel = panelOf(d);
    Label* message = labelsOf(panel).at(0);
    const float mh = message->getContentSize().height;
    // Size 22 gives a line of 27.5, which comes out as 28.
    EXPECT_EQ(mh, 28); // one line at size 22
    // 198 is below the minimum text width of 350, so the panel is 350 plus 40 for the margins. Its
    // height is 83 here: 30 above the text, 28 of text and 25 below.
    EXPECT_EQ(panel->getContentSize(), Size(390, 55 + mh));
    EXPECT_EQ(panel->getPosition(), Vec2(960, 540));
    EXPECT_TRUE(panel->isScale9Enabled());
    for (Node* n : panel->getChildren())
        EXPECT_TRUE(n == message || n == panel->getRenderer()) << "the message alone, no button row";
    EXPECT_EQ(message->getPosition(), Vec2(195, 55 + mh - 30));
    EXPECT_EQ(message->getAnchorPoint(), Vec2(0.5f, 1));
    // Zero dimensions mean that no wrapping width was set; a label that has to wrap gets the
    // clamped width instead.
    EXPECT_EQ(message->getDimensions(), Size(0, 0));
    EXPECT_EQ(message->getFontSize(), 22);
    EXPECT_EQ(message->getTextColor(), Color4B::WHITE);

    // One tap beside the panel and one on it: neither closes the dialog, and neither gets through
    // to the node below.
    tapAt({20, 20});
    tapAt({960, 540});
    EXPECT_EQ(touchesBelow_, 0);
    EXPECT_EQ(d->getParent(), scene_);
}

TEST_F(AlertDialogTest, TextWidthIsClampedAndWideTextWraps) {
    // `w` is the wider of the two texts, held between 350 and 450. For example, 30 title
    // characters are 360 wide against 110 for the message, so 360 stands; 50 title characters are
    // 600 wide and are cut to 450. Only a text wider than `w` is wrapped.
    const struct {
        int titleChars, messageChars; // title at 12 per character, message at 11
        float w;
        bool titleWraps, messageWraps;
    } cases[] = {
        {50, 10, 450, true, false},  // a 600-wide title
        {20, 50, 450, false, true},  // a 550-wide message under a short title
        {30, 10, 360, false, false}, // the title sets the width
        {0, 60, 450, false, true},   // no title
    };
    for (const auto& c : cases) {
        auto builder = AlertDialogBuilder::create();
        if (c.titleChars) builder->setTitle(std::string(c.titleChars, 't'));
        builder->setMessage(std::string(c.messageChars, 'm'));
        // The dialog is never opened here, so the sizes must already be final when build()
        // returns.
        ImageView* panel = panelOf(builder->build());
        std::vector<Label*> labels = labelsOf(panel);
        ASSERT_EQ(labels.size(), c.titleChars ? 2u : 1u);
        Label* message = labels.back();
        EXPECT_EQ(panel->getContentSize().width, c.w + 40) << c.titleChars << "/" << c.messageChars;
        EXPECT_EQ(message->getDimensions().width, c.messageWraps ? c.w : 0) << c.messageChars;
        float h = 0;
        if (c.titleChars) {
            Label* title = labels.front();
            EXPECT_EQ(title->getTextColor(), Color4B(255, 255, 0, 255));
            EXPECT_EQ(title->getDimensions().width, c.titleWraps ? c.w : 0) << c.titleChars;
            EXPECT_GT(title->getLines().size(), c.titleWraps ? 1u : 0u);
            h = title->getContentSize().height;
            EXPECT_EQ(title->getPosition(), Vec2((c.w + 40) / 2, panel->getContentSize().height - 30));
            EXPECT_EQ(message->getPositionY(), panel->getContentSize().height - 30 - h - 25);
        }
        // The gap counts twice with a title: once between title and message, and once more below
        // the message, whose lower edge then stands 50 above the panel's bottom instead of 25.
        const float g = c.titleChars ? 25 : 0;
        EXPECT_EQ(panel->getContentSize().height, h + 55 + message->getContentSize().height + 2 * g);
    }
}

TEST_F(AlertDialogTest, TwoButtonsStandNegativeLeftAndCallBackOnce) {
    std::vector<Dialog*> calls;
    Dialog* d = nullptr;
    {
        auto builder = AlertDialogBuilder::create();
        builder->setMessage("Leave the level?");
        builder->setPositiveButton("Later", [](Dialog*) {});
        // Setting the positive button again replaces the first one, so "Later" must not appear.
        builder->setPositiveButton("Yes", [&calls](Dialog* dialog) { calls.push_back(dialog); });
        builder->setNegativeButton("No", nullptr);
        d = builder->build();
    } // the dialog keeps what it needs of the builder
    d->open(scene_);
    ImageView* panel = panelOf(d);
    std::vector<Button*> buttons = buttonsOf(panel);
    ASSERT_EQ(buttons.size(), 2u);
    Button* negative = buttons[0];
    Button* positive = buttons[1];
    EXPECT_EQ(negative->getTitleText(), "No");
    EXPECT_EQ(positive->getTitleText(), "Yes");
    const float W = panel->getContentSize().width;
    EXPECT_EQ(negative->getPosition(), Vec2(W / 2 - 32.5f, 30));
    EXPECT_EQ(positive->getPosition(), Vec2(W / 2 + 32.5f, 30));
    // The buttons' positions are only 65 apart and depend on their anchors, so the order on screen
    // is compared by world centres.
    EXPECT_LT(centreOf(negative).x, centreOf(positive).x);
    // The row adds 15 of gap and 60 of its own height to the 83 of a one-line message, 158 in all.
    EXPECT_EQ(panel->getContentSize().height, 55 + 28 + 15 + 60);
    EXPECT_EQ(negative->getParent()->getPosition(), Vec2(W / 2, 25));

    tapAt(centreOf(positive));
    // The callback gets the dialog it belongs to, so it can close it without capturing a pointer.
    EXPECT_EQ(calls, std::vector<Dialog*>{d});
    step(2);
    EXPECT_EQ(d->getParent(), scene_) << "a callback decides about closing";

    // After this tap the scene is asked, not `d`, because a closed dialog may be gone. The one
    // child left is the touch catcher from SetUp.
    tapAt(centreOf(negative));
    step(1);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(touchesBelow_, 0);
    EXPECT_EQ(scene_->getChildrenCount(), 1u) << "a button without a callback closes the dialog";
}

TEST_F(AlertDialogTest, OneButtonSitsInTheMiddle) {
    auto builder = AlertDialogBuilder::create();
    builder->setMessage("Done");
    builder->setNegativeButton("OK", nullptr);
    ImageView* panel = panelOf(builder->build());
    std::vector<Button*> buttons = buttonsOf(panel);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // "Done" is 44 wide, so the panel has its minimum width of 390 and its middle is at 195.
    EXPECT_EQ(buttons[0]->getPosition(), Vec2(195, 30));
}

TEST_F(AlertDialogTest, HelpersMakeStretchedButtonsAndStyledText) {
    for (Button* b : {common::ButtonHelper::createBlackButton(Size(140, 60), "Go", 20),
                      common::ButtonHelper::createBlueButton(Size(200, 80), "Go", 18)}) {
        EXPECT_TRUE(b->isScale9Enabled());
        // The 16 × 16 picture from SetUp keeps a 4 pixel border, and the 8 × 8 middle is what
        // stretches.
        EXPECT_EQ(b->getNormalRenderer()->getCapInsets(), Rect(4, 4, 8, 8));
        EXPECT_EQ(b->getTitleText(), "Go");
        EXPECT_EQ(b->getTitleRenderer()->getFontFile(), "fonts/mplus-1p-bold.ttf");
        EXPECT_EQ(b->getTitleRenderer()->getColor(), Color3B::WHITE);
    }
    EXPECT_EQ(common::ButtonHelper::createBlueButton(Size(200, 80), "Go", 18)->getContentSize(), Size(200, 80));

    Label* label = common::LabelHelper::createLabel("Hi", 30, Color4B(1, 2, 3, 255), TextHAlignment::RIGHT,
                                                    TextVAlignment::BOTTOM);
    Text* text = common::LabelHelper::createText("Hi", 30, Color4B(1, 2, 3, 255), TextHAlignment::RIGHT,
                                                 TextVAlignment::BOTTOM);
    // Text wraps a label of its own, so both helpers are held to the same style through that inner
    // label.
    for (Label* l : {label, text->getLabel()}) {
        EXPECT_EQ(l->getFontFile(), "fonts/mplus-1p-bold.ttf");
        EXPECT_EQ(l->getFontSize(), 30);
        EXPECT_EQ(l->getTextColor(), Color4B(1, 2, 3, 255));
        EXPECT_EQ(l->getHorizontalAlignment(), TextHAlignment::RIGHT);
        EXPECT_EQ(l->getVerticalAlignment(), TextVAlignment::BOTTOM);
        EXPECT_EQ(l->getDimensions(), Size(0, 0));
    }
}
