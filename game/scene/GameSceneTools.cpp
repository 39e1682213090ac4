/*
 * Compiles one of two sets of the same functions, chosen by whether the headers of both the panel
 * and its tools can be found, so callers build either way. The first set forwards to the panel and
 * guards against null where it dereferences it; the second ignores its arguments.
 */
#include "game/scene/GameSceneTools.h"

#if __has_include("game/scene/Panel.h") && __has_include("game/props/ActionProp.h")
#include "game/props/ActionProp.h"
#include "game/scene/Panel.h"

namespace gametools {
bool available() { return true; }
Panel* makePanel() { return Panel::create(); }
// The upcast needs the complete Panel type, which callers of the header alone do not have.
stage::Node* panelNode(Panel* panel) { return panel; }
std::size_t toolCount(const Panel* panel) { return panel ? panel->items.size() : 0; }
void completePanel(Panel* panel) {
    if (panel) panel->complete();
}
std::string findUnEatenFood(Panel* panel) { return panel ? panel->findUnEatenFood() : std::string(); }
void enableNamedTools(Panel* panel) {
    if (!panel) return;
    for (ActionProp* tool : panel->items) {
        if (!tool->getName().empty()) tool->Enable();
    }
}
} // namespace gametools

#else

namespace gametools {
bool available() { return false; }
Panel* makePanel() { return nullptr; }
stage::Node* panelNode(Panel*) { return nullptr; }
std::size_t toolCount(const Panel*) { return 0; }
void completePanel(Panel*) {}
std::string findUnEatenFood(Panel*) { return {}; }
void enableNamedTools(Panel*) {}
} // namespace gametools

#endif
