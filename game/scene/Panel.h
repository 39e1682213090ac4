#pragma once

#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

#include <string>
#include <unordered_map>

class ActionProp;

namespace stage {
class ImageView;
class MenuItemImage;
} // namespace stage

namespace IMAGEPATH_P {
inline constexpr const char* BACKGROUND_IMAGE = "res/UI/side panel.png";
}

/// The side strip of the play scene that offers the level's tools three to a page (slot 0 at the top),
/// pages with two arrows, and switches tools on and off in answer to the tools' custom events. In a
/// SEQUENTIAL level only the tool at `activeIndex` is on, and each finished tool switches on the next.
///
/// The panel holds references to its tools but does not parent them: the play scene adds each tool to
/// itself (the panel's parent) and `ArrangeItems` places tools in that parent's coordinates.
/// Main thread only.
class Panel : public stage::Node {
  public:
    enum ACTIVATION_TYPE { FREE = 0, SEQUENTIAL = 1 };

    static constexpr const char* EVENT_ENABLE_ALL = "__cc_Action_Event_Enable_All";
    static constexpr const char* EVENT_DISABLE_ALL = "__cc_Action_Event_Disable_All";
    static constexpr const char* EVENT_PROP_COMPLETE = "__cc_Action_Event_Prop_Complete";
    static constexpr const char* EVENT_ENABLE_NAVIGATION = "__cc_Action_Event_Enable_Navigation";
    static constexpr const char* EVENT_DISABLE_NAVIGATION = "__cc_Action_Event_Disable_Navigation";
    static constexpr int ITEMS_PER_PAGE = 3;

    static Panel* create();
    /// The background picture centred on the origin, the two arrows at its top corners, the listeners.
    bool init() override;
    /// Listens to the five events above, bound to this node.
    void initListener();

    /// Appends `item` to `items` (retained). Null is logged and ignored.
    void AddItem(ActionProp* item);
    /// Hides every tool, shows and pops those of `currentPage`, then `checkButtons`.
    void ArrangeItems();
    /// Both arrows on at full opacity, then the one that would leave the range off at opacity 100.
    void checkButtons();
    /// SEQUENTIAL switches every tool off, then the one at `activeIndex` on (if there is one).
    void setActivationType(ACTIVATION_TYPE type);
    /// Hides the panel and every tool.
    void complete();
    /// The `fileName` of a random unnamed tool not yet eaten, counting down `foodLeft`; empty when
    /// `foodLeft` is 0 or no such tool is left.
    std::string findUnEatenFood();

    /// The last page: (n − 1) / 3, 0 without tools.
    int lastPage() const;

    stage::Vector<ActionProp*> items;
    int currentPage = 0;
    stage::MenuItemImage* nextButton = nullptr;
    stage::MenuItemImage* previousButton = nullptr;
    stage::ImageView* background = nullptr;
    ACTIVATION_TYPE activationType = FREE;
    int foodLeft = 0;
    int activeIndex = 0;

  protected:
    Panel() = default;
    template <class T, class... A> friend T* stage::createWithInit(A&&...);

  private:
    void turnPage(int delta);
    void setArrowsEnabled(bool enabled);

    /// Each tool's scale before its first pop, so a pop cut short never leaves it smaller.
    std::unordered_map<const ActionProp*, float> restScale_;
};
