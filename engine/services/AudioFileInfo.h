#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace stage {

/// The decoded length of a sound file, read from its headers without decoding it.
/// MP3 (MPEG 1/2/2.5 layers I-III; ID3v2 skipped; frames counted, or taken from a Xing/Info tag, with the
/// LAME tag's encoder delay and padding removed for the exact gapless length), WAV (RIFF PCM or float,
/// from the data chunk), Ogg Vorbis and Ogg Opus (last granule position, Opus pre-skip removed).
struct AudioFileInfo {
    enum class Format { Mp3, Wav, OggVorbis, OggOpus };

    Format format = Format::Mp3;
    int sampleRate = 0; ///< Hz
    int channels = 0;
    int64_t sampleFrames = 0; ///< samples per channel after delay and padding are removed
    double seconds() const { return sampleRate > 0 ? static_cast<double>(sampleFrames) / sampleRate : 0.0; }

    /// Probes a whole file in memory. nullopt with `*error` set for unknown or damaged data.
    [[nodiscard]] static std::optional<AudioFileInfo> probe(const uint8_t* data, std::size_t size,
                                                            std::string* error = nullptr);
    /// Reads and probes a file by its full path; `*error` names the reason (open failure or bad data).
    [[nodiscard]] static std::optional<AudioFileInfo> probeFile(const std::string& fullPath,
                                                                std::string* error = nullptr);
};

} // namespace stage
