/*
 * The setters only store texts and callbacks; `build` creates the widgets, measures them, derives
 * the panel size from the measurements and places everything inside a new dialog. Building leaves
 * the stored values unchanged, so one builder can produce several dialogs.
 */
#include "game/ui/AlertDialogBuilder.h"

#include "game/ui/ButtonHelper.h"
#include "game/ui/Dialog.h"
#include "game/ui/LabelHelper.h"

#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

#include <algorithm>

using namespace stage;

namespace common {

namespace {
constexpr const char* PANEL_IMAGE = "images/btn_basic.png";
const Size BUTTON_SIZE(140, 60);
constexpr float BUTTON_FONT_SIZE = 20;
constexpr float TITLE_FONT_SIZE = 24;
constexpr float MESSAGE_FONT_SIZE = 22;
constexpr float MIN_TEXT_WIDTH = 350;
constexpr float MAX_TEXT_WIDTH = 450;
constexpr float ROW_HEIGHT = 60;
constexpr float BUTTON_GAP = 65;
} // namespace

std::shared_ptr<AlertDialogBuilder> AlertDialogBuilder::create() { return std::make_shared<AlertDialogBuilder>(); }

AlertDialogBuilder::~AlertDialogBuilder() = default;

void AlertDialogBuilder::setTitle(const std::string& text) { title_ = text; }
void AlertDialogBuilder::setMessage(const std::string& text) { message_ = text; }

void AlertDialogBuilder::setPositiveButton(const std::string& text, const ButtonCallback& callback) {
    // The record's presence alone decides whether the button appears, even with an empty text or
    // callback.
    positive_ = ButtonRecord{text, callback};
}

void AlertDialogBuilder::setNegativeButton(const std::string& text, const ButtonCallback& callback) {
    negative_ = ButtonRecord{text, callback};
}

// Sizes are settled from the inside out: text width, wrapped text heights, button row, then the
// panel. The title and button pointers stay null for parts that were not asked for, and the later
// steps test them.
Dialog* AlertDialogBuilder::build() const {
    Label* title = nullptr;
    if (!title_.empty())
        title = LabelHelper::createLabel(title_, TITLE_FONT_SIZE, Color4B(255, 255, 0, 255), TextHAlignment::LEFT,
                                         TextVAlignment::TOP);
    Label* message = LabelHelper::createLabel(message_, MESSAGE_FONT_SIZE, Color4B::WHITE, TextHAlignment::LEFT,
                                              TextVAlignment::TOP);

    Button* positive = positive_ ? ButtonHelper::createBlackButton(BUTTON_SIZE, positive_->text, BUTTON_FONT_SIZE)
                                 : nullptr;
    Button* negative = negative_ ? ButtonHelper::createBlackButton(BUTTON_SIZE, negative_->text, BUTTON_FONT_SIZE)
                                 : nullptr;

    const float messageWidth = message->getContentSize().width;
    float w, h, g;
    if (title) {
        const float titleWidth = title->getContentSize().width;
        // The wider text sets the width within the limits: title 200 and message 600 give 450,
        // while 100 and 200 give 350.
        w = std::clamp(std::max(titleWidth, messageWidth), MIN_TEXT_WIDTH, MAX_TEXT_WIDTH);
        // Wrapping changes the height, so the width is fixed before the height is read.
        if (titleWidth > w) title->setDimensions(w, 0);
        h = title->getContentSize().height;
        g = 25;
    } else {
        w = std::clamp(messageWidth, MIN_TEXT_WIDTH, MAX_TEXT_WIDTH);
        h = 0;
        g = 0;
    }
    if (messageWidth > w) message->setDimensions(w, 0);
    const float mh = message->getContentSize().height;

    // The texts are centred, which leaves 20 units free on either side.
    const float W = w + 40;

    Node* row = Node::create();
    // A height of 0 marks a row without buttons; the branches below raise it when there is
    // something to show.
    row->setContentSize(Size(W, 0));
    if (positive && negative) {
        row->setContentSize(Size(W, ROW_HEIGHT));
        row->addChild(negative);
        row->addChild(positive);
        // The inner edges are anchored so that the gap stays centred. At W = 390 the negative
        // button spans 22.5 to 162.5 and the positive one 227.5 to 367.5.
        negative->setAnchorPoint(Vec2(1, 0.5f));
        negative->setPosition(W / 2 - BUTTON_GAP / 2, ROW_HEIGHT / 2);
        positive->setAnchorPoint(Vec2(0, 0.5f));
        positive->setPosition(W / 2 + BUTTON_GAP / 2, ROW_HEIGHT / 2);
    } else if (Button* only = positive ? positive : negative) {
        row->setContentSize(Size(W, ROW_HEIGHT));
        row->addChild(only);
        only->setAnchorPoint(Vec2(0.5f, 0.5f));
        only->setPosition(W / 2, ROW_HEIGHT / 2);
    }
    const bool hasRow = row->getContentSize().height > 0;

    // The 55 is 30 above the texts and 25 below. With a title 30 high, a message 60 high and
    // buttons, H is 30 + 55 + 60 + 50 + 15 + 60 = 270: the title starts at 240, the message runs
    // from 185 down to 125, and the row fills 85 to 25.
    float H = h + 55 + mh;
    if (title) H += 2 * g;
    if (hasRow) H += 15 + row->getContentSize().height;

    ImageView* panel = ImageView::create(PANEL_IMAGE);
    panel->setScale9Enabled(true);
    panel->setCapInsets(Rect(4, 4, 8, 8));
    panel->setContentSize(Size(W, H));

    const float top = H - 30;
    if (title) {
        title->setAnchorPoint(Vec2(0.5f, 1));
        title->setPosition(W / 2, top);
        panel->addChild(title);
    }
    message->setAnchorPoint(Vec2(0.5f, 1));
    message->setPosition(W / 2, top - h - g);
    panel->addChild(message);
    if (hasRow) {
        row->setAnchorPoint(Vec2(0.5f, 0));
        row->setPosition(W / 2, 25);
        panel->addChild(row);
    }

    Size win = Director::getInstance()->getWinSize();
    panel->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Window coordinates work here because the dialog itself is as large as the window.
    panel->setPosition(win.width / 2, win.height / 2);
    Dialog* dialog = Dialog::create();
    dialog->addChild(panel);

    // Captures the dialog and a copy of the callback, nothing of the builder. A non-null button
    // implies a filled record, so the null test also guards the access to `record`.
    auto hook = [dialog](Button* button, const std::optional<ButtonRecord>& record) {
        if (!button) return;
        ButtonCallback callback = record->callback;
        button->addClickEventListener([dialog, callback](Ref*) {
            if (callback) callback(dialog);
            else dialog->close();
        });
    };
    hook(positive, positive_);
    hook(negative, negative_);
    return dialog;
}

} // namespace common
