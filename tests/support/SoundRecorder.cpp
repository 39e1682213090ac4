/*
 * Hands a headless device to the audio engine and works out its answers from that device's event
 * list and active ids. The engine owns the device and the recorder keeps a plain pointer, so
 * queries hold only as long as the engine keeps it. A static helper, independent of the device,
 * builds silent WAV files byte by byte.
 */
#include "support/SoundRecorder.h"

#include "engine/services/AudioEngine.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>

namespace support {

namespace {

// The size test comes first because the unsigned subtraction would wrap for an `s` shorter than
// `tail`.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

SoundRecorder::SoundRecorder() {
    auto device = std::make_unique<stage::HeadlessAudioDevice>();
    // Taken before the move, which leaves `device` empty.
    device_ = device.get();
    stage::AudioEngine::setDevice(std::move(device));
}

SoundRecorder::~SoundRecorder() { stage::AudioEngine::end(); }

std::vector<std::string> SoundRecorder::played() const {
    std::vector<std::string> out;
    for (const auto& e : device_->events())
        if (e.kind == stage::HeadlessAudioDevice::Event::Kind::Play) out.push_back(e.path);
    return out;
}

int SoundRecorder::timesPlayed(const std::string& name) const {
    int n = 0;
    for (const std::string& p : played()) n += endsWith(p, name);
    return n;
}

bool SoundRecorder::isActive(const std::string& name) const {
    // An active id carries no path, so it is matched with its Play event to learn one.
    for (int id : device_->activeIds())
        for (const auto& e : device_->events())
            if (e.id == id && e.kind == stage::HeadlessAudioDevice::Event::Kind::Play && endsWith(e.path, name))
                return true;
    return false;
}

bool SoundRecorder::writeSilentWav(const std::string& path, double seconds) {
    // Two bytes per sample: 0.5 s gives 4000 samples and 8000 bytes. The cast cuts a partial
    // sample before doubling, so `bytes` stays even.
    const uint32_t rate = 8000, bytes = static_cast<uint32_t>(seconds * rate) * 2;
    // RIFF header, a PCM format chunk (1 channel, 16 bits), then the data chunk.
    const uint32_t fields[] = {36 + bytes, 16, 1 | (1u << 16), rate, rate * 2, 2 | (16u << 16), bytes};
    // RIFF numbers are little-endian, whatever the byte order of the host.
    auto le = [](uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    };
    // `fields[2]` and `fields[5]` each pack two 16-bit values, the first in the low half, so it is
    // also written first.
    std::string wav = "RIFF" + le(fields[0]) + "WAVEfmt " + le(fields[1]) + le(fields[2]) + le(fields[3]) +
                      le(fields[4]) + le(fields[5]) + "data" + le(fields[6]);
    wav.append(bytes, '\0');
    const std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << wav;
    return static_cast<bool>(out);
}

} // namespace support
