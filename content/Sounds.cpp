// Every sound of the pack: a few hand-made recipes for sounds a player hears often, and a seeded recipe for
// the rest, so each file sounds different from its neighbours.
#include "content/Catalogue.h"
#include "content/ContentRequirements.h"
#include "content/Loudness.h"
#include "content/Mp3Writer.h"
#include "content/Music.h"
#include "content/PackWriter.h"
#include "content/Synth.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>

namespace content {
namespace {

// Music sits under the effects.
constexpr double kMusicLufs = -20;

using synth::Note;
using synth::Wave;

uint32_t hashName(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// A short effect picked from the name: waveform, pitch, contour and rhythm all follow the hash.
std::vector<float> seeded(const std::string& name, bool loop) {
    const uint32_t h = hashName(name);
    const Wave waves[] = {Wave::Sine, Wave::Square, Wave::Triangle, Wave::Saw, Wave::Noise};
    const Wave wave = waves[h % 5];
    const double base = 220.0 * (1 + (h >> 3) % 24 / 8.0);
    const int notes = 1 + static_cast<int>((h >> 8) % 4);
    const double step = 0.06 + ((h >> 12) % 5) * 0.03;
    const double glide = ((h >> 16) % 3) - 1.0;  // down, flat or up
    std::vector<Note> n;
    for (int i = 0; i < notes; ++i) {
        const double f = base * (1 + 0.25 * i);
        n.push_back({i * step, step * 1.6, f, f * (1 + 0.5 * glide), 0.45, wave, 0.004, loop ? 0.0 : 1.0,
                     ((h >> 20) % 2) ? 6.0 : 0.0});
    }
    const double len = loop ? 1.2 : notes * step + step * 1.6 + 0.05;
    if (loop) n = {{0, len, base, 0, 0.4, wave, 0.02, 0.0, 5.0}, {0, len, base * 1.5, 0, 0.15, Wave::Noise, 0.02, 0.0}};
    auto s = synth::render(n, len, h);
    if (loop) synth::makeLoop(s);
    return s;
}

std::vector<float> notes(std::vector<Note> n, double seconds, unsigned seed = 1) { return synth::render(n, seconds, seed); }

const std::map<std::string, std::function<std::vector<float>()>>& recipes() {
    static const std::map<std::string, std::function<std::vector<float>()>> r = {
        {"Magic Chimes 05",
         [] {
             std::vector<Note> n;
             const double f[] = {1047, 1319, 1568, 2093};
             for (int i = 0; i < 4; ++i) n.push_back({i * 0.07, 0.6, f[i], 0, 0.3, Wave::Sine, 0.002, 1.0});
             return notes(n, 0.9);
         }},
        {"Magic Chimes 10",
         [] {
             std::vector<Note> n;
             const double f[] = {2093, 1568, 1319, 1760, 2637};
             for (int i = 0; i < 5; ++i) n.push_back({i * 0.05, 0.5, f[i], 0, 0.28, Wave::Sine, 0.002, 1.0});
             return notes(n, 0.8);
         }},
        {"Whoosh 07", [] { return notes({{0, 0.35, 600, 3000, 0.6, Wave::Noise, 0.08, 1.0}}, 0.4); }},
        {"Tools/Whoosh 07", [] { return notes({{0, 0.3, 3000, 500, 0.6, Wave::Noise, 0.06, 1.0}}, 0.35); }},
        {"You Win (3)",
         [] {
             std::vector<Note> n;
             const double f[] = {523, 659, 784, 1047, 784, 1047};
             const double t[] = {0, 0.12, 0.24, 0.36, 0.55, 0.67};
             for (int i = 0; i < 6; ++i) n.push_back({t[i], i == 5 ? 0.7 : 0.14, f[i], 0, 0.4, Wave::Square, 0.005, 0.5});
             return notes(n, 1.5);
         }},
        {"buttonClick", [] { return notes({{0, 0.05, 1400, 900, 0.6, Wave::Square, 0.001, 1.0}}, 0.07); }},
        {"assemblePickup", [] { return notes({{0, 0.12, 500, 1100, 0.5, Wave::Triangle, 0.002, 1.0}}, 0.15); }},
        {"Tools/Punch 7", [] { return notes({{0, 0.15, 180, 60, 0.9, Wave::Sine, 0.001, 1.0}, {0, 0.05, 2500, 0, 0.4, Wave::Noise, 0.001, 1.0}}, 0.2); }},
        {"Tools/Bubbles",
         [] {
             std::vector<Note> n;
             for (int i = 0; i < 8; ++i) n.push_back({i * 0.07, 0.06, 400.0 + 90 * ((i * 5) % 7), 900.0 + 80 * i, 0.4, Wave::Sine, 0.002, 1.0});
             return notes(n, 0.65);
         }},
    };
    return r;
}

std::vector<float> happySound(const PetKind& pet) {
    // Two rising chirps in the pet's own voice.
    return notes({{0, 0.18, pet.voice, pet.voice * 1.3, 0.5, Wave::Triangle, 0.01, 0.5, 7},
                  {0.22, 0.28, pet.voice * 1.1, pet.voice * 1.6, 0.5, Wave::Triangle, 0.01, 0.8, 7}},
                 0.55, 7);
}

}  // namespace

void addSoundJobs(PackWriter& pack) {
    const std::string prefix = "res/Sounds/";
    // The pieces take longest, so they start first.
    const std::pair<const char*, Score (*)()> pieces[] = {{"Casual Game Music 18", homeMusic},
                                                          {"Casual Game Music 01", playMusic}};
    for (const auto& [name, piece] : pieces) {
        const std::string file = prefix + name + ".mp3";
        pack.add(file, [&pack, file, piece] {
            std::string error;
            std::vector<float> s = renderScore(piece(), error);
            if (s.empty()) {
                std::fprintf(stderr, "lumaro-content: %s: %s\n", file.c_str(), error.c_str());
                return false;
            }
            normaliseLevel(s, kMusicLufs);
            return writeMp3(pack.path(file), s);
        });
    }
    for (const std::string& file : contentRequirements().files) {
        if (file.rfind(prefix, 0) != 0) continue;
        const std::string name = file.substr(prefix.size(), file.size() - prefix.size() - 4);
        if (name.rfind("Casual Game Music", 0) == 0) continue;
        pack.add(file, [&pack, file, name] {
            const auto& r = recipes();
            const auto it = r.find(name);
            const bool loop = name.find("Loop") != std::string::npos || name.find("waterFlow") != std::string::npos;
            return writeMp3(pack.path(file), it != r.end() ? it->second() : seeded(name, loop));
        });
    }
    for (const PetKind& pet : petKinds()) {
        const std::string file = contentRequirements().catalogue.happySoundFolder + pet.happySound;
        pack.add(file, [&pack, file, pet] { return writeMp3(pack.path(file), happySound(pet)); });
    }
}

}  // namespace content
