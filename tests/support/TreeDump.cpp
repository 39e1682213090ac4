/*
 * Walks a node tree depth first and appends a line for each node, the parent before its children.
 * Children are sorted before they are visited, so a pending reorder shows in the text even if no
 * frame has run since. A null root gives an empty string.
 */
#include "support/TreeDump.h"

#include "engine/scene/Node.h"

#include <charconv>

namespace support {

std::string fixed3(float v) {
    // The longest float needs 44 characters: a sign, 39 digits, the point and 3 decimals.
    char buf[64];
    if (v == 0) v = 0; // no "-0.000"
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
    std::string s(buf, res.ptr);
    // A small negative value such as -0.0004 passes the zero test above and only becomes "-0.000"
    // by rounding, so the sign has to be dropped here.
    return s == "-0.000" ? "0.000" : s;
}

namespace {

void dumpNode(const stage::Node* n, int depth, std::string& out) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += n->getName().empty() ? "-" : n->getName();
    out += " z=" + std::to_string(n->getLocalZOrder());
    out += " pos=(" + fixed3(n->getPositionX()) + "," + fixed3(n->getPositionY()) + ")";
    out += " scale=(" + fixed3(n->getScaleX()) + "," + fixed3(n->getScaleY()) + ")";
    out += " rot=" + fixed3(n->getRotation());
    out += " opacity=" + std::to_string(n->getOpacity()) + "/" + std::to_string(n->getDisplayedOpacity());
    out += " visible=" + std::string(n->isVisible() ? "1" : "0");
    out += " actions=" + std::to_string(n->getNumberOfRunningActions());
    out += "\n";
    // Children in drawing order; the sort is the one the next visit would do anyway.
    const_cast<stage::Node*>(n)->sortAllChildren();
    for (const stage::Node* c : n->getChildren()) dumpNode(c, depth + 1, out);
}

} // namespace

std::string dumpTree(const stage::Node* root) {
    std::string out;
    if (root) dumpNode(root, 0, out);
    return out;
}

} // namespace support
