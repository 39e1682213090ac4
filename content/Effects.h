#pragma once
// The pack's sound effects, each made for what it means in play: water and sprays from shaped noise, bubbles
// from rising blips, crunches for eating, struck metal for tools, and playful sounds for the toys.
#include "content/Synth.h"

#include <functional>
#include <map>
#include <string>

namespace content {

/// Recipes by name under res/Sounds/ (without ".mp3"); the loops among them wrap seamlessly.
const std::map<std::string, std::function<synth::Samples()>>& effectRecipes();

} // namespace content
