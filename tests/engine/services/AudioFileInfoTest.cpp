/*
 * Builds small sound files in memory and checks what the probe reads from them without decoding
 * any audio to a device. One table pairs intact files with the expected format, sample rate and
 * length; the other pairs damaged ones with a piece of the expected error text.
 */
#include "engine/services/AudioFileInfo.h"

#include "SoundFiles.h"

#include <gtest/gtest.h>

using stage::AudioFileInfo;
namespace sound = stage::test::sound;

namespace {

// Passes the string's bytes on as unsigned data. The string only has to live for the call, and
// error may be null when the reason does not matter.
std::optional<AudioFileInfo> probe(const std::string& bytes, std::string* error = nullptr) {
    return AudioFileInfo::probe(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
}

} // namespace

TEST(AudioFileInfo, ReadsTheDecodedLengthOfEachFormat) {
    struct Case {
        const char* name;
        std::string bytes;
        AudioFileInfo::Format format;
        int rate;
        int64_t frames;
    };
    // Lengths count samples per channel, so a second of stereo at 44100 Hz is 44100, not double.
    // An MP3 frame holds 1152 samples, giving 10 * 1152 = 11520. For Opus the 312 samples of
    // pre-skip come off: 48312 - 312 = 48000.
    const Case cases[] = {
        {"wav mono", sound::wav(8000, 1, 4000), AudioFileInfo::Format::Wav, 8000, 4000},
        {"wav stereo", sound::wav(44100, 2, 44100), AudioFileInfo::Format::Wav, 44100, 44100},
        {"mp3 frames counted", sound::mp3(10), AudioFileInfo::Format::Mp3, 44100, 11520},
        {"mp3 behind ID3v2", sound::mp3(10, false, 0, 0, 300), AudioFileInfo::Format::Mp3, 44100, 11520},
        // The tag frame holds no audio; the encoder delay and padding are cut for the gapless length.
        {"mp3 with LAME tag", sound::mp3(20, true, 576, 1000), AudioFileInfo::Format::Mp3, 44100, 20 * 1152 - 1576},
        {"ogg vorbis", sound::oggVorbis(22050, 11025), AudioFileInfo::Format::OggVorbis, 22050, 11025},
        {"ogg opus", sound::oggOpus(312, 48312), AudioFileInfo::Format::OggOpus, 48000, 48000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto info = probe(c.bytes, &error);
        // Has to stop the test on failure, because the lines below read through info.
        ASSERT_TRUE(info) << error;
        EXPECT_EQ(info->format, c.format);
        EXPECT_EQ(info->sampleRate, c.rate);
        EXPECT_EQ(info->sampleFrames, c.frames);
    }
}

TEST(AudioFileInfo, DamagedDataIsRefusedWithAReason) {
    std::string wavNoFmt = sound::wav(8000, 1, 10);
    // In a WAV file the first chunk's name is at byte 12, after the RIFF header. Renaming it hides
    // the format, so the data chunk turns up first.
    wavNoFmt.replace(12, 4, "junk");
    // The length is given because the page must start with one marker byte and six letters, with
    // no terminator between them and the padding.
    std::string oggOther = sound::oggPage(1, 0, std::string("\x80theora", 7) + std::string(20, '\0'));
    struct Case {
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"", "too short"},
        {"abc", "too short"},
        {std::string(4096, '\0'), "no MPEG audio frames"},
        {"ID3\x03\x00\x00\x00\x00\x00\x7F" + std::string(20, 'x'), "no MPEG audio frames"}, // tag runs past the end
        {sound::mp3(3).substr(0, 300), "no MPEG audio frames"},                             // a lone cut frame
        {wavNoFmt, "data before a valid fmt"},
        {sound::wav(8000, 1, 10).substr(0, 30), "no fmt and data"},
        {oggOther, "neither Vorbis nor Opus"},
        {sound::oggVorbis(22050, 100).substr(0, 58), "no audio pages"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(probe(c.bytes, &error));
        // Looks for a part of the message, so the text around the reason may change.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}
