#pragma once
// The content check: everything missing or malformed in a content pack, before the game starts.
#include <string>
#include <vector>

namespace content {

/// One problem: the pack-relative file and what is missing or malformed in it.
struct ContentProblem {
    std::string file;
    std::string reason;
};

/// Checks the pack under `packDir` against the requirements table: every file the game names exists and
/// parses (pictures, sounds, skeletons and their atlases, particles, shaders, fonts, the catalogue); every
/// skeleton has the bones, slots, skins, animations and attachments the game relies on; every catalogue entry
/// is complete and names existing skins, sounds and vehicles. Problems come in a stable order; none means
/// the pack is complete. Never throws.
///
/// `Full` decodes every picture, sound and font as the game's backends would (about half a second for the
/// default pack). `Quick` is what the game runs before it starts: the same, but pictures are read up to
/// their size, sounds by their headers and fonts only found, so start-up stays fast; a picture damaged
/// inside its data is then reported by the game when it loads it.
enum class CheckDepth { Full, Quick };
std::vector<ContentProblem> checkContent(const std::string& packDir, CheckDepth depth = CheckDepth::Full);

/// "file: reason", the line the check prints for a problem.
std::string formatProblem(const ContentProblem& problem);

} // namespace content
