// Every sound of the pack: the music pieces and jingles play on the soundfont, the effects and the pets'
// voices are synthesised; all of them are brought to one loudness (the music a little under the rest).
#include "content/Catalogue.h"
#include "content/ContentRequirements.h"
#include "content/Effects.h"
#include "content/Jingles.h"
#include "content/Loudness.h"
#include "content/Mp3Writer.h"
#include "content/Music.h"
#include "content/PackWriter.h"
#include "content/Voices.h"

#include <cstdio>

namespace content {
namespace {

// Loudness targets in LUFS, where values nearer zero are louder, so music sits 4 units below the
// effects.
constexpr double kEffectLufs = -16, kMusicLufs = -20;

// Takes the samples by value because levelling changes them before they are encoded.
bool writeSound(const std::string& path, std::vector<float> samples, double lufs) {
    normaliseLevel(samples, lufs);
    return writeMp3(path, samples);
}

// An empty render is the failure signal: it is reported with the target path and no file is
// written.
bool writeScore(const std::string& path, const Score& score, double lufs) {
    std::string error;
    std::vector<float> s = renderScore(score, &error);
    if (s.empty()) {
        std::fprintf(stderr, "lumaro-content: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return writeSound(path, std::move(s), lufs);
}

} // namespace

// Queues one job per sound. The jobs copy the names they need, so they don't depend on loop
// variables, but they hold the pack by reference, so it must outlive them.
void addSoundJobs(PackWriter& pack) {
    const std::string prefix = "res/Sounds/";
    // The pieces take longest, so they start first.
    const std::pair<const char*, Score (*)()> pieces[] = {{"Casual Game Music 18", homeMusic},
                                                          {"Casual Game Music 01", playMusic}};
    for (const auto& [name, piece] : pieces) {
        const std::string file = prefix + name + ".mp3";
        pack.add(file, [&pack, file, piece = piece] { return writeScore(pack.path(file), piece(), kMusicLufs); });
    }
    for (const std::string& file : contentRequirements().files) {
        if (file.rfind(prefix, 0) != 0) continue;
        // Strips the folder and a four-character extension: "res/Sounds/Win.mp3" has 18
        // characters, less 11 and 4 leaves the 3 of "Win".
        const std::string name = file.substr(prefix.size(), file.size() - prefix.size() - 4);
        // Music has its own jobs above, at its own loudness.
        if (name.rfind("Casual Game Music", 0) == 0) continue;
        pack.add(file, [&pack, file, name] {
            // Jingles are looked up first, so they win if a name is in both tables. The lookup
            // happens inside the job, so a missing recipe fails that job and not the queueing.
            if (const auto j = jingleScores().find(name); j != jingleScores().end())
                return writeScore(pack.path(file), j->second(), kEffectLufs);
            if (const auto e = effectRecipes().find(name); e != effectRecipes().end())
                return writeSound(pack.path(file), e->second(), kEffectLufs);
            std::fprintf(stderr, "lumaro-content: no recipe makes %s\n", file.c_str());
            return false;
        });
    }
    for (const PetKind& pet : petKinds()) {
        // Pet voices take their path from the catalogue and are made from the pet's name and voice
        // settings.
        const std::string file = contentRequirements().catalogue.happySoundFolder + pet.happySound;
        pack.add(file, [&pack, file, pet] {
            return writeSound(pack.path(file), animalVoice(pet.name, pet.voice), kEffectLufs);
        });
    }
}

} // namespace content
