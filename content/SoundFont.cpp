/*
 * Turns a score into mono samples by driving one FluidSynth instance offline. renderScore builds
 * settings and synth, loads the font, sets up the channels, flattens the notes into a sorted list
 * of on and off events, and renders the audio between those events. The stereo result is then
 * averaged to mono and its tail is either folded into the start or faded out. Settings must be
 * complete before the synth is created, and the font loaded before programs are selected from it.
 * A failed setup step returns an empty vector and fills the error text if the caller gave one.
 */
#include "content/SoundFont.h"

#include "content/Synth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <memory>
#include <mutex>

#ifndef LUMARO_SOUNDFONT
#error "LUMARO_SOUNDFONT must name the General MIDI soundfont"
#endif

namespace content {
namespace {

// One half of a note: its start or its release, timed in samples from the beginning of the score.
struct Event {
    int64_t at;
    bool on;
    int channel, key, velocity;
};

struct SettingsDeleter {
    void operator()(fluid_settings_t* s) const { delete_fluid_settings(s); }
};
// The synth is declared after the settings in renderScore, so it is destroyed first, while the
// settings it was built from still exist.
struct SynthDeleter {
    void operator()(fluid_synth_t* s) const { delete_fluid_synth(s); }
};

} // namespace

const std::string& soundFontPath() {
    static const std::string path = LUMARO_SOUNDFONT;
    return path;
}

std::vector<float> renderScore(const Score& score, std::string* error) {
    // The soundfont's notes on its own modulators are harmless; errors still reach stderr.
    static std::once_flag quiet;
    // Log functions are global to the library, so one call per process is enough, even with
    // several renders running at once.
    std::call_once(quiet, [] {
        for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);
    });
    std::unique_ptr<fluid_settings_t, SettingsDeleter> settings(new_fluid_settings());
    if (!settings) {
        if (error) *error = "cannot start the soundfont synthesizer";
        return {};
    }
    fluid_settings_setnum(settings.get(), "synth.sample-rate", synth::kRate);
    fluid_settings_setnum(settings.get(), "synth.gain", 0.5);
    fluid_settings_setint(settings.get(), "synth.polyphony", 256);
    fluid_settings_setint(settings.get(), "synth.cpu-cores", 1);
    fluid_settings_setint(settings.get(), "synth.chorus.active", 0);
    fluid_settings_setint(settings.get(), "synth.reverb.active", 1);
    fluid_settings_setnum(settings.get(), "synth.reverb.room-size", 0.45);
    fluid_settings_setnum(settings.get(), "synth.reverb.damp", 0.5);
    fluid_settings_setnum(settings.get(), "synth.reverb.width", 0.8);
    fluid_settings_setnum(settings.get(), "synth.reverb.level", 0.7);
    // Only the samples of the instruments a score selects are read from the (large) soundfont.
    fluid_settings_setint(settings.get(), "synth.dynamic-sample-loading", 1);
    std::unique_ptr<fluid_synth_t, SynthDeleter> fs(new_fluid_synth(settings.get()));
    if (!fs) {
        if (error) *error = "cannot start the soundfont synthesizer";
        return {};
    }
    const int font = fluid_synth_sfload(fs.get(), soundFontPath().c_str(), 1);
    if (font == FLUID_FAILED) {
        if (error) *error = "cannot load the soundfont " + soundFontPath() + " (install fluid-soundfont-gm)";
        return {};
    }
    for (const ScoreChannel& c : score.channels) {
        // Bank 128 is where FluidSynth keeps percussion presets; melodic programs come from bank
        // 0.
        if (c.channel == 9) fluid_synth_program_select(fs.get(), 9, font, 128, c.program);
        else fluid_synth_program_select(fs.get(), c.channel, font, 0, c.program);
        // Controllers 7, 91 and 93 are channel volume, reverb send and chorus send.
        fluid_synth_cc(fs.get(), c.channel, 7, c.volume);
        fluid_synth_cc(fs.get(), c.channel, 91, c.reverb);
        fluid_synth_cc(fs.get(), c.channel, 93, 0);
    }
    std::vector<Event> events;
    for (const ScoreNote& n : score.notes) {
        events.push_back({n.start, true, n.channel, n.key, n.velocity});
        events.push_back({n.start + n.length, false, n.channel, n.key, 0});
    }
    // Offs before ons at the same instant, so a repeated key starts afresh.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.at != b.at ? a.at < b.at : !a.on && b.on; });

    // Notes plus ring-out: with a 2 second tail, 88200 samples follow score.length.
    const int64_t total = score.length + static_cast<int64_t>(score.tail * synth::kRate);
    std::vector<float> left(static_cast<size_t>(total)), right(static_cast<size_t>(total));
    int64_t done = 0;
    // Advances the audio to a point in time. Events sharing an instant render nothing between
    // them, and the clamp keeps events beyond the end from writing outside the buffers.
    auto renderTo = [&](int64_t until) {
        until = std::min(until, total);
        while (done < until) {
            const int n = static_cast<int>(std::min<int64_t>(until - done, 4096));
            fluid_synth_write_float(fs.get(), n, left.data() + done, 0, 1, right.data() + done, 0, 1);
            done += n;
        }
    };
    for (const Event& e : events) {
        renderTo(e.at);
        if (e.on) fluid_synth_noteon(fs.get(), e.channel, e.key, e.velocity);
        else fluid_synth_noteoff(fs.get(), e.channel, e.key);
    }
    renderTo(total);

    std::vector<float> mono(static_cast<size_t>(total));
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * (left[i] + right[i]);
    if (score.loop) {
        // What rings on past the end is what the start hears when the piece comes round again.
        const size_t len = static_cast<size_t>(score.length);
        // With a length of 100 and 50 tail samples, 100 to 149 are added to 0 to 49. The modulo
        // wraps a tail longer than the piece round several times.
        for (size_t i = len; i < mono.size(); ++i) mono[(i - len) % len] += mono[i];
        mono.resize(len);
    } else {
        // A one-shot keeps its ring, fading out over the last part of the tail.
        const size_t fade = std::min(mono.size(), static_cast<size_t>(0.3 * std::min(1.0, score.tail) * synth::kRate));
        // Walks back from the last sample, which becomes zero. A 2 second tail fades over 0.3 s, a
        // 0.5 second tail over 0.15 s; with no tail the loop does not run.
        for (size_t i = 0; i < fade; ++i) mono[mono.size() - 1 - i] *= float(i) / float(fade);
    }
    return mono;
}

} // namespace content
