#pragma once

#include <string>

namespace stage {
class Node;
}

namespace support {

/// The state of a subtree as stable text, one line per node in drawing order of children (sorted by
/// z-order), indented two spaces per level. Numbers use '.' whatever the locale, three decimals.
///   name z=0 pos=(10.000,20.000) scale=(1.000,1.000) rot=0.000 opacity=255/255 visible=1 actions=0
/// Unnamed nodes show as "-". Meant for golden-state tests: step, dump, compare with GoldenFile.
std::string dumpTree(const stage::Node* root);

/// Formats `v` with three decimals, locale-independent.
std::string fixed3(float v);

} // namespace support
