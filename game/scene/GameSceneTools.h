#pragma once
#include <cstddef>
#include <string>

class Panel;

namespace stage {
class Node;
}

/// What the play scene asks of its tool panel, in one place. Builds without the tool panel (a
/// partial game) get neutral answers: no panel, no tools, no food.
namespace gametools {

/// True when this build has the tool panel and the tools.
bool available();
/// A new panel (autoreleased), or null.
Panel* makePanel();
/// The panel as a node (null for null).
stage::Node* panelNode(Panel* panel);
/// Number of tools in the panel; 0 for null.
std::size_t toolCount(const Panel* panel);
/// Hides the panel and every tool.
void completePanel(Panel* panel);
/// A random food the pet has not eaten yet (its file name), or "" when none is left.
std::string findUnEatenFood(Panel* panel);
/// Switches on every tool whose node name is not empty (the kitchen's tissue).
void enableNamedTools(Panel* panel);

} // namespace gametools
