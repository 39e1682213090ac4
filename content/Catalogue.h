#pragma once
// The default pack's level catalogue: which pets exist (skins of the pet skeleton), their happy sounds, the
// vehicles, and the complaint code of every level.
#include <cstdint>
#include <string>
#include <vector>

namespace content {

enum class Ears { Floppy, Pointy, Long, Round, Big };

struct PetKind {
    std::string name; ///< skin name in res/Pets/Pets.json
    uint32_t fur;     ///< main colour 0xRRGGBB
    uint32_t belly;   ///< belly and snout colour
    uint32_t ear;     ///< inner-ear / ear colour
    Ears ears;
    std::string happySound; ///< file name under res/Sounds/AnimalSounds/
    double voice;           ///< base pitch of the happy sound, Hz
};

struct LevelEntry {
    std::string pet, tools, happySound, vehicle;
};

const std::vector<PetKind>& petKinds();
const std::vector<std::string>& vehicleNames();
/// levels()[b][l] is Building b+1, Level l+1.
const std::vector<std::vector<LevelEntry>>& levels();

} // namespace content
