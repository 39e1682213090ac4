/*
 * Routes one finger at a time to the items that are direct children of the node. A swallowing
 * touch listener feeds the touch handlers: the begin handler claims the touch by setting
 * tracking_, the move handler keeps selected_ on the item under the finger, and the end handler
 * clears both before it activates the item. The two fields are separate because a claimed touch
 * may be over no item at all. The align methods set positions once from the current sizes, so they
 * have to be called again after items change.
 */
#include "engine/ui/Menu.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/SwallowingTouchListener.h"

namespace stage {

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::createWithItems(std::initializer_list<MenuItem*> items) {
    Vector<MenuItem*> v;
    for (MenuItem* item : items)
        if (item) v.pushBack(item);
    return createWithArray(v);
}

Menu* Menu::createWithArray(const Vector<MenuItem*>& items) { return createWithInit<Menu>(items); }

bool Menu::init() { return init({}); }

bool Menu::init(const Vector<MenuItem*>& items) {
    if (!Node::init()) return false;
    Size win = Director::getInstance()->getWinSize();
    setAnchorPoint(Vec2(0, 0));
    setContentSize(win);
    setPosition(win.width / 2, win.height / 2);
    for (MenuItem* item : items) addChild(item);

    listener_ = listenSwallowing(this, &Menu::onTouchBegan, &Menu::onTouchMoved, &Menu::onTouchEnded,
                                 &Menu::onTouchCancelled);
    return true;
}

void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Disabling in mid-touch drops the highlight but leaves tracking_ set: the touch stays
    // claimed, and with selected_ empty lifting the finger activates nothing.
    if (!enabled && selected_) {
        selected_->unselected();
        selected_.reset();
    }
}

Vector<MenuItem*> Menu::items() const {
    Vector<MenuItem*> out;
    for (Node* child : getChildren())
        if (auto* item = dynamic_cast<MenuItem*>(child)) out.pushBack(item);
    return out;
}

bool Menu::isShown() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemAt(const Touch* touch) const {
    Vec2 p = convertTouchToNodeSpace(touch);
    const auto& children = getChildren();
    // Front-most first: the last drawn item wins where items overlap.
    for (std::size_t i = children.size(); i-- > 0;) {
        auto* item = dynamic_cast<MenuItem*>(children.at(i));
        // Both the point and rect() are in the menu's space, so the menu's own position and scale
        // need no extra handling here.
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(p)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // While tracking_ is set a second finger is refused, so selected_ belongs to one touch.
    if (!enabled_ || tracking_ || !isShown()) return false;
    MenuItem* item = itemAt(touch);
    if (!item) return false;
    tracking_ = true;
    selected_ = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!tracking_) return;
    MenuItem* item = enabled_ ? itemAt(touch) : nullptr;
    // Staying on the same item changes nothing, so selected() and unselected() run once per
    // crossing and not on every move.
    if (item == selected_.get()) return;
    if (selected_) selected_->unselected();
    selected_ = item;
    if (item) item->selected();
}

void Menu::onTouchEnded(Touch* touch) {
    if (!tracking_) return;
    tracking_ = false;
    // The item's callback may remove this menu, so a reference is held until the method returns.
    // The touch state is cleared before the callback, so an onExit it causes finds no item left to
    // unselect.
    RefPtr<Menu> keep(this);
    RefPtr<MenuItem> item = selected_;
    selected_.reset();
    if (!item) return;
    item->unselected();
    if (enabled_) item->activate();
}

// The touch is not read, which lets onExit pass null.
void Menu::onTouchCancelled(Touch* touch) {
    tracking_ = false;
    if (selected_) selected_->unselected();
    selected_.reset();
}

void Menu::onEnter() {
    // A cleanup (removal from a parent) drops the listener; a menu that comes back listens again.
    if (listener_ && !listener_->isRegistered())
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
    Node::onEnter();
}

void Menu::onExit() {
    // A menu that leaves the screen mid-touch lets its item go.
    onTouchCancelled(nullptr);
    Node::onExit();
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    Vector<MenuItem*> list = items();
    if (list.size() == 0) return;
    // Starting at -padding cancels the one gap too many that the loop adds. Widths 40 and 60 with
    // padding 5 give 105, so x starts at -52.5 and the centres land at -32.5 and 22.5.
    float width = -padding;
    for (MenuItem* item : list) width += item->getContentSize().width * item->getScaleX() + padding;
    float x = -width / 2;
    for (MenuItem* item : list) {
        float w = item->getContentSize().width * item->getScaleX();
        item->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    Vector<MenuItem*> list = items();
    if (list.size() == 0) return;
    float height = -padding;
    for (MenuItem* item : list) height += item->getContentSize().height * item->getScaleY() + padding;
    // Y grows upwards, so the column starts at its top edge and works down. Heights 20 and 30 with
    // padding 10 give 60, and centres at 20 and -15.
    float y = height / 2;
    for (MenuItem* item : list) {
        float h = item->getContentSize().height * item->getScaleY();
        item->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

} // namespace stage
