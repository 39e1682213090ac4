/*
 * Plays sounds through SDL_mixer when an output opens and otherwise simulates them on a
 * `PlaybackClock`; the `open` flag chooses between the two. `load` stores a sound's length, plus
 * its decoded chunk when there is an output. `play` puts the chunk on a channel and ties that
 * channel to the caller's id, and later calls find the channel through that tie. `update` must run
 * regularly to forget voices that finished by themselves. Chunks belong to this device and are
 * freed on unload or shutdown, after their voices stop.
 */
#include "backend/sdl/SdlAudioDevice.h"

#include "engine/base/Log.h"
#include "engine/services/AudioFileInfo.h"
#include "engine/services/PlaybackClock.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <map>
#include <vector>

namespace stage {

// `voices` maps an id to its channel and `channelOwner` maps the channel back; a voice counts as
// on its channel only while both agree.
struct SdlAudioDevice::Impl {
    bool open = false;
    int frequency = 0;
    int bytesPerFrame = 0;
    std::map<std::string, Mix_Chunk*> chunks;
    std::map<std::string, double> lengths;
    struct Voice {
        int channel = -1;
        std::string path;
        bool loop = false;
        Uint64 startedMs = 0;
        Uint64 pausedAtMs = 0;
        Uint64 pausedTotalMs = 0;
        bool paused = false;
    };
    std::map<int, Voice> voices;
    std::vector<int> channelOwner; // id playing on each channel, 0 = none
    PlaybackClock silentClock;     // used only when no output could be opened

    // Gives -1 for an unknown id, for a silent voice, and for a voice whose channel has passed to
    // another id, so callers do not act on someone else's sound.
    int channelOf(int id) const {
        auto it = voices.find(id);
        if (it == voices.end() || it->second.channel < 0) return -1;
        int ch = it->second.channel;
        return ch < static_cast<int>(channelOwner.size()) && channelOwner[static_cast<std::size_t>(ch)] == id ? ch : -1;
    }
};

SdlAudioDevice::SdlAudioDevice() : impl_(std::make_unique<Impl>()) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning("audio: no sound output (%s); playing silently", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        logWarning("audio: cannot open a sound device (%s); playing silently", Mix_GetError());
        // Undoes in reverse order what had already started, so a silent device keeps no hold on
        // SDL audio.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Uint16 format = 0;
    int channels = 0;
    // The opened format may differ from the one requested, so the real one is asked for: 16-bit
    // stereo gives 2 × 2 = 4 bytes per frame.
    Mix_QuerySpec(&impl_->frequency, &format, &channels);
    impl_->bytesPerFrame = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
    impl_->channelOwner.assign(static_cast<std::size_t>(Mix_AllocateChannels(32)), 0);
    impl_->open = true;
}

SdlAudioDevice::~SdlAudioDevice() { shutdown(); }

bool SdlAudioDevice::isSilent() const { return !impl_->open; }

bool SdlAudioDevice::load(const std::string& fullPath, std::string* error) {
    Impl& m = *impl_;
    if (m.lengths.count(fullPath)) return true;
    if (!m.open) {
        // With no mixer to decode the sound, the length comes from probing the file, and no chunk
        // is stored.
        auto info = AudioFileInfo::probeFile(fullPath, error);
        if (!info) return false;
        m.lengths[fullPath] = info->seconds();
        return true;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
    if (!chunk) {
        if (error) *error = Mix_GetError();
        return false;
    }
    m.chunks[fullPath] = chunk;
    // Chunks are held in the output format, so their byte count gives the time: 176400 bytes / 4 /
    // 44100 Hz = 1 s.
    m.lengths[fullPath] = m.bytesPerFrame > 0 && m.frequency > 0
                              ? static_cast<double>(chunk->alen) / m.bytesPerFrame / m.frequency
                              : -1.0;
    return true;
}

void SdlAudioDevice::unload(const std::string& fullPath) {
    Impl& m = *impl_;
    // Ids are gathered first because `stop` erases from `voices`, which would invalidate an
    // iterator still walking the map.
    std::vector<int> ids;
    for (const auto& [id, v] : m.voices)
        if (v.path == fullPath) ids.push_back(id);
    for (int id : ids) stop(id);
    auto it = m.chunks.find(fullPath);
    if (it != m.chunks.end()) {
        Mix_FreeChunk(it->second);
        m.chunks.erase(it);
    }
    m.lengths.erase(fullPath);
}

void SdlAudioDevice::unloadAll() {
    stopAll();
    for (auto& [path, chunk] : impl_->chunks) Mix_FreeChunk(chunk);
    impl_->chunks.clear();
    impl_->lengths.clear();
}

double SdlAudioDevice::getDuration(const std::string& fullPath) const {
    auto it = impl_->lengths.find(fullPath);
    return it == impl_->lengths.end() ? -1.0 : it->second;
}

bool SdlAudioDevice::play(int id, const std::string& fullPath, bool loop, float volume) {
    Impl& m = *impl_;
    auto len = m.lengths.find(fullPath);
    if (len == m.lengths.end()) return false;
    Impl::Voice voice{-1, fullPath, loop, SDL_GetTicks64(), 0, 0, false};
    if (!m.open) {
        m.silentClock.start(id, len->second, loop);
        m.voices[id] = voice;
        return true;
    }
    Mix_Chunk* chunk = m.chunks[fullPath];
    // Channel -1 asks for any free channel; a loop count of -1 repeats forever and 0 plays once.
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0) {
        // Every channel busy: make room rather than drop the sound.
        int count = Mix_AllocateChannels(static_cast<int>(m.channelOwner.size()) * 2);
        // Current owners keep their slots and the added ones start free, for example when 32
        // channels grow to 64.
        m.channelOwner.resize(static_cast<std::size_t>(count), 0);
        ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (ch < 0) return false;
    // A channel keeps the volume of its previous sound, so it is set on each play; 0.5 becomes 64
    // of 128.
    Mix_Volume(ch, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    if (static_cast<std::size_t>(ch) >= m.channelOwner.size())
        m.channelOwner.resize(static_cast<std::size_t>(ch) + 1, 0);
    int previous = m.channelOwner[static_cast<std::size_t>(ch)];
    // The channel's earlier sound may have ended since the last `update`, leaving its voice
    // behind. It is erased before the new voice is stored, so that reusing the same id does not
    // remove the new one.
    if (previous) m.voices.erase(previous);
    m.channelOwner[static_cast<std::size_t>(ch)] = id;
    voice.channel = ch;
    m.voices[id] = voice;
    return true;
}

void SdlAudioDevice::stop(int id) {
    Impl& m = *impl_;
    if (!m.open) {
        m.silentClock.stop(id);
    } else if (int ch = m.channelOf(id); ch >= 0) {
        Mix_HaltChannel(ch);
        m.channelOwner[static_cast<std::size_t>(ch)] = 0;
    }
    m.voices.erase(id);
}

void SdlAudioDevice::stopAll() {
    Impl& m = *impl_;
    if (m.open) Mix_HaltChannel(-1);
    std::fill(m.channelOwner.begin(), m.channelOwner.end(), 0);
    m.silentClock.stopAll();
    m.voices.clear();
}

void SdlAudioDevice::pause(int id) {
    Impl& m = *impl_;
    auto it = m.voices.find(id);
    // A repeated pause must not move `pausedAtMs`, or time already spent paused would count as
    // played.
    if (it == m.voices.end() || it->second.paused) return;
    it->second.paused = true;
    it->second.pausedAtMs = SDL_GetTicks64();
    if (!m.open) m.silentClock.pause(id);
    else if (int ch = m.channelOf(id); ch >= 0) Mix_Pause(ch);
}

void SdlAudioDevice::resume(int id) {
    Impl& m = *impl_;
    auto it = m.voices.find(id);
    if (it == m.voices.end() || !it->second.paused) return;
    // Pauses add up: one from 3000 to 5000 adds 2000 ms to leave out of the position.
    it->second.pausedTotalMs += SDL_GetTicks64() - it->second.pausedAtMs;
    it->second.paused = false;
    if (!m.open) m.silentClock.resume(id);
    else if (int ch = m.channelOf(id); ch >= 0) Mix_Resume(ch);
}

void SdlAudioDevice::setVolume(int id, float volume) {
    if (!impl_->open) return;
    if (int ch = impl_->channelOf(id); ch >= 0) Mix_Volume(ch, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

bool SdlAudioDevice::isActive(int id) const {
    const Impl& m = *impl_;
    if (!m.open) return m.silentClock.isActive(id);
    int ch = m.channelOf(id);
    return ch >= 0 && Mix_Playing(ch) != 0; // a paused channel still counts as playing
}

double SdlAudioDevice::getCurrentTime(int id) const {
    const Impl& m = *impl_;
    if (!m.open) return m.silentClock.position(id);
    auto it = m.voices.find(id);
    if (it == m.voices.end()) return 0;
    const auto& v = it->second;
    // While paused, the position stays frozen at the moment of the pause.
    Uint64 end = v.paused ? v.pausedAtMs : SDL_GetTicks64();
    // Started at 1000 with 2000 ms of pauses, a reading at 6000 gives 3000 ms, or 3 s.
    double t = static_cast<double>(end - v.startedMs - v.pausedTotalMs) / 1000.0;
    double len = getDuration(v.path);
    // For a 2 s sound, those 3 s become 1 s when looping and 2 s otherwise; an unknown length of
    // -1 leaves the time as it is.
    if (len > 0) t = v.loop ? std::fmod(t, len) : std::min(t, len);
    return t;
}

void SdlAudioDevice::update(double dt) {
    Impl& m = *impl_;
    if (!m.open) {
        m.silentClock.advance(dt);
        for (auto it = m.voices.begin(); it != m.voices.end();)
            it = m.silentClock.isActive(it->first) ? std::next(it) : m.voices.erase(it);
        return;
    }
    // Real output runs on its own clock; only forget voices whose channel went quiet.
    for (auto it = m.voices.begin(); it != m.voices.end();) {
        // A voice that has lost its channel gets -1 and is erased below without touching the new
        // owner's slot.
        int ch = m.channelOf(it->first);
        if (ch >= 0 && Mix_Playing(ch)) {
            ++it;
            continue;
        }
        if (ch >= 0) m.channelOwner[static_cast<std::size_t>(ch)] = 0;
        it = m.voices.erase(it);
    }
}

void SdlAudioDevice::shutdown() {
    Impl& m = *impl_;
    // Chunks are freed while the mixer is still open.
    unloadAll();
    if (m.open) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // Makes a second call, such as the destructor's after an explicit shutdown, skip the
        // closing steps.
        m.open = false;
    }
}

} // namespace stage
