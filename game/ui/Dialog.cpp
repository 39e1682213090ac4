/*
 * A modal layer: `init` sizes it to the window and installs the touch guard, `open` attaches it to
 * a parent, and `close` schedules its removal.
 */
#include "game/ui/Dialog.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/time/RemoveSelf.h"

using namespace stage;

namespace common {

namespace {
constexpr int DIALOG_Z = 10000;
}

Dialog* Dialog::create() { return createWithInit<Dialog>(); }

Dialog::~Dialog() = default;

bool Dialog::init() {
    if (!Node::init()) return false;
    Size win = Director::getInstance()->getWinSize();
    setContentSize(win);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setPosition(win.width / 2, win.height / 2);
    hookTouchEvent();
    setLocalZOrder(DIALOG_Z);
    return true;
}

void Dialog::open(Node* parent) {
    if (!parent) {
        logError("Dialog::open: no parent to open the dialog in");
        return;
    }
    parent->addChild(this);
}

// Going through an action lets a button's click handler finish before the dialog that owns the
// button is removed.
void Dialog::close() { runAction(RemoveSelf::create(true)); }

void Dialog::hookTouchEvent() {
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claiming the touch is what makes swallowing take effect. The empty end handler means a tap
    // beside the panel does nothing.
    listener->onTouchBegan = [](Touch*) { return true; };
    listener->onTouchEnded = [](Touch*) {};
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

} // namespace common
