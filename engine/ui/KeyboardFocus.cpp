/*
 * Lets the keyboard move a focus between menu items and buttons and press the focused one. For
 * each key press, handle gathers the items that can be reached now, then Tab or an arrow picks one
 * and passes it to focus, while Enter or Space sends a touch to the view at the item's centre. A
 * ring node in the running scene marks the focus and repositions itself every frame.
 */
#include "engine/ui/KeyboardFocus.h"

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace stage {

namespace {

// Far from any mouse or finger id the window uses.
constexpr intptr_t KEY_TOUCH_ID = -7;
// High enough to keep the ring in front of the scene's ordinary children.
constexpr int RING_Z = 100000;

// A node is seen only if all its ancestors are visible too, so the whole parent chain is checked.
bool shownInTree(const Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool focusable(Node* n) {
    if (auto* item = dynamic_cast<MenuItem*>(n)) {
        auto* menu = dynamic_cast<Menu*>(item->getParent());
        // A disabled menu blocks its items even when they are enabled themselves. An item outside
        // a menu is judged alone.
        return item->isEnabled() && (!menu || menu->isEnabled());
    }
    // Buttons only: other widgets (a scroll view) are not pressed.
    if (auto* button = dynamic_cast<Button*>(n)) return button->isEnabled();
    return false;
}

Vec2 centreOf(const Node* n) {
    const Size s = n->getContentSize();
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
}

void collect(Node* n, const Size& frame, std::vector<Node*>& out) {
    // A hidden node hides its whole subtree, so the children are not visited.
    if (!n->isVisible()) return;
    if (focusable(n)) {
        const Vec2 c = centreOf(n);
        // Items whose centre lies off screen are left out, since a touch sent there could not
        // reach them.
        if (c.x >= 0 && c.y >= 0 && c.x <= frame.width && c.y <= frame.height) out.push_back(n);
    }
    for (Node* child : n->getChildren()) collect(child, frame, out);
}

// What can take the focus now: the items of the front-most child of the running scene (the ring aside).
std::vector<Node*> candidates(const Node* ring) {
    std::vector<Node*> out;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return out;
    // Sorting makes the last child the front-most, which the reverse walk below relies on.
    scene->sortAllChildren();
    const auto& children = scene->getChildren().raw();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (*it == ring) continue;
        collect(*it, Director::getInstance()->getWinSize(), out);
        // Only one child is searched, even if it yields nothing, so a layer in front keeps the
        // focus away from what lies behind it.
        break;
    }
    return out;
}

// A ring that sits on its target's world box every frame and goes when the target does.
class Ring : public Node {
  public:
    static Ring* create(Node* look) {
        auto* r = createWithInit<Ring>();
        if (r && look) r->addChild(look);
        return r;
    }
    void follow(Node* target) { target_ = target; }
    void update(float) override {
        Node* look = getChildren().empty() ? nullptr : getChildren().at(0);
        // The reference keeps the target alive after it leaves the scene, so these checks can
        // still be made on it.
        if (!target_ || !target_->isRunning() || !shownInTree(target_.get()) || !look) {
            setVisible(false);
            return;
        }
        setVisible(true);
        const Size s = target_->getContentSize();
        // Two opposite corners in world space include the scaling of the target and its parents.
        const Vec2 a = target_->convertToWorldSpace({0, 0}), b = target_->convertToWorldSpace({s.width, s.height});
        const Size ls = look->getContentSize();
        look->setAnchorPoint({0.5f, 0.5f});
        look->setPosition((a.x + b.x) / 2, (a.y + b.y) / 2);
        if (ls.width > 0 && ls.height > 0) {
            // Adds 8 points on either side: a target 100 wide with a ring picture 58 wide gives
            // 116 / 58 = 2.
            look->setScaleX((std::fabs(b.x - a.x) + 16) / ls.width);
            look->setScaleY((std::fabs(b.y - a.y) + 16) / ls.height);
        }
    }
    bool init() override {
        if (!Node::init()) return false;
        scheduleUpdate();
        return true;
    }

  private:
    RefPtr<Node> target_;
};

} // namespace

KeyboardFocus::KeyboardFocus(std::function<Node*()> makeRing) : makeRing_(std::move(makeRing)) {}

KeyboardFocus::~KeyboardFocus() {
    if (ring_) ring_->removeFromParentAndCleanup(true);
}

// An item that has left the running scene counts as no focus, although the reference is still
// held.
Node* KeyboardFocus::focused() const { return focused_ && focused_->isRunning() ? focused_.get() : nullptr; }

void KeyboardFocus::focus(Node* item) {
    focused_ = item;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene || !makeRing_) return;
    // The ring belongs to one scene, so after a scene change the old one is removed and a new one
    // made.
    if (!ring_ || ring_->getParent() != scene) {
        if (ring_) ring_->removeFromParentAndCleanup(true);
        ring_ = Ring::create(makeRing_());
        if (!ring_) return;
        scene->addChild(ring_.get(), RING_Z);
    }
    static_cast<Ring*>(ring_.get())->follow(item);
    // Places the ring at once instead of leaving it in its old position until the next frame.
    static_cast<Ring*>(ring_.get())->update(0);
}

// Returns true when the key was used, and false to leave it to others.
bool KeyboardFocus::handle(const EventKeyboard& e) {
    if (!e.pressed) return false;
    std::vector<Node*> items = candidates(ring_.get());
    Node* current = focused();
    // A focused item that was disabled, hidden or covered since the last key no longer counts as
    // current.
    if (current && std::find(items.begin(), items.end(), current) == items.end()) current = nullptr;

    if (e.key == KeyCode::Enter || e.key == KeyCode::Space) {
        if (!current) return false;
        View* view = Director::getInstance()->getView();
        if (!view) return false;
        const Vec2 p = view->pointToScreen(centreOf(current));
        const intptr_t id = KEY_TOUCH_ID;
        // Begin and end at the same point make a tap, so the item reacts through its normal touch
        // handling.
        view->handleTouchesBegin(1, &id, &p.x, &p.y);
        view->handleTouchesEnd(1, &id, &p.x, &p.y);
        return true;
    }
    // Past this point the list has at least one item, which the modulo and items.front() below
    // need.
    if (items.empty()) return false;
    if (e.key == KeyCode::Tab) {
        // Reading order: rows from the top (within 40 points), then left to right.
        std::vector<Node*> order = items;
        std::stable_sort(order.begin(), order.end(), [](Node* a, Node* b) {
            const Vec2 ca = centreOf(a), cb = centreOf(b);
            if (std::fabs(ca.y - cb.y) > 40) return ca.y > cb.y;
            return ca.x < cb.x;
        });
        auto it = std::find(order.begin(), order.end(), current);
        // Without a current item, Tab takes the first and Shift+Tab the last. Otherwise it wraps:
        // with three items, Shift+Tab from index 0 gives (0 + 2) % 3 = 2. Adding size - 1 avoids
        // an unsigned underflow.
        std::size_t i = it == order.end() ? (e.shift ? order.size() - 1 : 0)
                        : e.shift ? (static_cast<std::size_t>(it - order.begin()) + order.size() - 1) % order.size()
                                  : (static_cast<std::size_t>(it - order.begin()) + 1) % order.size();
        focus(order[i]);
        return true;
    }
    Vec2 dir;
    switch (e.key) {
    case KeyCode::Left:
        dir = {-1, 0};
        break;
    case KeyCode::Right:
        dir = {1, 0};
        break;
    case KeyCode::Up:
        dir = {0, 1};
        break;
    case KeyCode::Down:
        dir = {0, -1};
        break;
    default:
        return false;
    }
    if (!current) {
        focus(items.front());
        return true;
    }
    // The nearest item that way, sideways distance counting double.
    const Vec2 from = centreOf(current);
    Node* best = nullptr;
    float bestScore = 0;
    for (Node* n : items) {
        if (n == current) continue;
        const Vec2 d{centreOf(n).x - from.x, centreOf(n).y - from.y};
        const float along = d.x * dir.x + d.y * dir.y;
        // Items behind, or level with the current one along this axis, are not in the wanted
        // direction.
        if (along <= 1) continue;
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // Going right, an item 100 ahead and 10 aside scores 120 and beats one 90 ahead and 30
        // aside, which scores 150.
        const float score = along + 2 * across;
        if (!best || score < bestScore) best = n, bestScore = score;
    }
    if (best) focus(best);
    // The arrow key counts as used even when nothing lies that way; the focus then stays where it
    // is.
    return true;
}

} // namespace stage
