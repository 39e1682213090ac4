/*
 * Lays tools out in pages, turns the pages with two arrows and enables or disables tools as custom
 * events arrive. Tools are appended first, then an activation type may be set, and a layout pass
 * shows the current page; an arrow press changes the page and runs that pass again. These paths
 * share the tool list, the page index and the index of the active tool. Layout changes a tool's
 * visibility, position and scale but not whether it is enabled.
 */
#include "game/scene/Panel.h"

#include "game/data/Resources.h"
#include "game/data/SoundManager.h"
#include "game/props/ActionProp.h"

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/time/EaseElasticOut.h"
#include "engine/time/ScaleTo.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"

#include <algorithm>
#include <cstdlib>

using namespace stage;

namespace {
constexpr const char* NEXT_IMAGE = "res/Backgrounds/Right.png";
constexpr const char* NEXT_IMAGE_PRESSED = "res/Backgrounds/RightPressed.png";
constexpr const char* PREVIOUS_IMAGE = "res/Backgrounds/Left.png";
constexpr const char* PREVIOUS_IMAGE_PRESSED = "res/Backgrounds/LeftPressed.png";
constexpr float ARROW_SCALE = 0.85f;
constexpr uint8_t DIMMED = 100;
// Marks the pop so that a new layout can stop it without ending a tool's other actions.
constexpr int POP_TAG = 0x9a9e1;
constexpr float POP_SHRINK = 0.2f;
constexpr float POP_TIME = 0.5f;
constexpr float POP_PERIOD = 0.3f;
} // namespace

Panel* Panel::create() { return createWithInit<Panel>(); }

bool Panel::init() {
    if (!Node::init()) return false;

    background = ImageView::create(IMAGEPATH_P::BACKGROUND_IMAGE);
    addChild(background);
    background->setPosition(Vec2::ZERO);
    const Size size = background->getContentSize();

    currentPage = 0;

    nextButton = MenuItemImage::create(NEXT_IMAGE, NEXT_IMAGE_PRESSED, [this](Ref*) { turnPage(+1); });
    previousButton = MenuItemImage::create(PREVIOUS_IMAGE, PREVIOUS_IMAGE_PRESSED, [this](Ref*) { turnPage(-1); });
    nextButton->setScale(ARROW_SCALE);
    previousButton->setScale(ARROW_SCALE);
    previousButton->setPosition(-0.5f * size.width, 0.5f * size.height);
    nextButton->setPosition(0.5f * size.width, 0.5f * size.height);

    Menu* menu = Menu::create(nextButton, previousButton);
    addChild(menu);
    menu->setPosition(Vec2::ZERO);

    initListener();
    return true;
}

void Panel::initListener() {
    EventDispatcher* events = getEventDispatcher();
    events->addCustomEventListener(
        EVENT_ENABLE_ALL,
        [this](EventCustom&) {
            for (ActionProp* item : items) item->Enable();
            // Goes through `checkButtons` instead of switching both arrows on, so the arrow at the
            // end of the range stays off.
            checkButtons();
        },
        this);
    events->addCustomEventListener(
        EVENT_DISABLE_ALL,
        [this](EventCustom&) {
            for (ActionProp* item : items)
                if (!item->busy) item->Disable();
            setArrowsEnabled(false);
        },
        this);
    events->addCustomEventListener(
        EVENT_PROP_COMPLETE,
        [this](EventCustom&) {
            if (activationType != SEQUENTIAL) return;
            // With three tools the third completion makes this 3, which equals the item count, so
            // nothing more is enabled.
            ++activeIndex;
            if (activeIndex < static_cast<int>(items.size())) items.at(activeIndex)->Enable();
        },
        this);
    events->addCustomEventListener(
        EVENT_ENABLE_NAVIGATION, [this](EventCustom&) { setArrowsEnabled(true); }, this);
    events->addCustomEventListener(
        EVENT_DISABLE_NAVIGATION, [this](EventCustom&) { setArrowsEnabled(false); }, this);
}

void Panel::AddItem(ActionProp* item) {
    if (!item) {
        logError("Panel::AddItem: null tool ignored");
        return;
    }
    items.pushBack(item);
}

int Panel::lastPage() const {
    const int n = static_cast<int>(items.size());
    // Subtracting 1 first keeps full pages from adding an empty one: 6 tools give 5 / 3 = 1 (pages
    // 0 and 1), 7 tools give 6 / 3 = 2.
    return n == 0 ? 0 : (n - 1) / ITEMS_PER_PAGE;
}

void Panel::turnPage(int delta) {
    // The clamp holds even if an arrow is pressed at the end of the range, which the navigation
    // event makes possible; the page then stays the same and is laid out again.
    currentPage = std::clamp(currentPage + delta, 0, lastPage());
    ArrangeItems();
    SoundManager::getInstance()->playSound(SOUND::BUTTON_CLICK, false, 1.0f);
}

void Panel::ArrangeItems() {
    const float h = background->getContentSize().height;
    // Both counters advance for hidden tools too, so the tool at index 4 lands in slot 1 of page
    // 1.
    int slot = 0;
    int page = 0;
    for (ActionProp* item : items) {
        item->setVisible(false);
        if (page == currentPage) {
            // Slots 0, 1 and 2 sit at +0.3h, 0 and -0.3h from the panel's own position, so the
            // panel must be in place before this runs.
            item->setPosition(getPositionX(), getPositionY() + 0.3f * h - 0.3f * h * static_cast<float>(slot));
            // A pop still running would make the current scale read short; start from the resting one.
            item->stopActionByTag(POP_TAG);
            // The first recorded scale wins and later ones are ignored, so set a tool's scale
            // before it is first shown. A tool resting at 0.9 starts at 0.7 and springs back to
            // 0.9.
            auto rest = restScale_.try_emplace(item, item->getScale()).first->second;
            item->setScale(rest - POP_SHRINK);
            Action* pop = EaseElasticOut::create(ScaleTo::create(POP_TIME, rest), POP_PERIOD);
            pop->setTag(POP_TAG);
            item->runAction(pop);
            item->setVisible(true);
        }
        if (++slot == ITEMS_PER_PAGE) {
            slot = 0;
            ++page;
        }
    }
    checkButtons();
}

void Panel::checkButtons() {
    setArrowsEnabled(true);
    nextButton->setOpacity(255);
    previousButton->setOpacity(255);
    if (currentPage == 0) {
        previousButton->setEnabled(false);
        previousButton->setOpacity(DIMMED);
    }
    // Not an else: with a single page, page 0 is also the last and both arrows go off.
    if (currentPage == lastPage()) {
        nextButton->setEnabled(false);
        nextButton->setOpacity(DIMMED);
    }
}

void Panel::setArrowsEnabled(bool enabled) {
    nextButton->setEnabled(enabled);
    previousButton->setEnabled(enabled);
}

void Panel::setActivationType(ACTIVATION_TYPE type) {
    activationType = type;
    if (type != SEQUENTIAL) return;
    // Reaches only the tools already in the list, so add them all before calling this.
    for (ActionProp* item : items) item->Disable();
    if (activeIndex >= 0 && activeIndex < static_cast<int>(items.size())) items.at(activeIndex)->Enable();
}

void Panel::complete() {
    setVisible(false);
    for (ActionProp* item : items) item->setVisible(false);
}

std::string Panel::findUnEatenFood() {
    if (foodLeft == 0) return "";
    const bool anyLeft = std::any_of(items.begin(), items.end(),
                                     [](const ActionProp* item) { return !item->eaten && item->getName().empty(); });
    if (!anyLeft) {
        // Drawing on would never end: every food is eaten already.
        logWarning("Panel::findUnEatenFood: %d food(s) expected but none is left", foodLeft);
        foodLeft = 0;
        return "";
    }
    // Draws at random until an uneaten, unnamed tool turns up. The check above proved that one
    // exists, so the loop can end and `n` is not 0.
    const long n = static_cast<long>(items.size());
    for (;;) {
        ActionProp* item = items.at(static_cast<std::size_t>(lrand48() % n));
        if (item->eaten || !item->getName().empty()) continue;
        // Lowers the count but leaves the tool's `eaten` flag alone; until that flag is set
        // elsewhere, the same food can be drawn again.
        --foodLeft;
        return item->fileName;
    }
}
