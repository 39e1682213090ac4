#pragma once
// The pets' happy voices, one per animal: a voiced source shaped by moving formants, as a throat and mouth would.
#include "content/Synth.h"

#include <string>

namespace content {

/// The voice of the pet skin `pet` ("Puppy", "Kitty", ...); an unknown pet gets a chirp at `pitch` Hz.
synth::Samples animalVoice(const std::string& pet, double pitch);

} // namespace content
