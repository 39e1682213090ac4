/*
 * Encodes mono samples to a complete MP3 in memory and writes it to disk in one step. The tag
 * frame is fetched last, after the flush, because it describes the whole stream, and before the
 * encoder that holds it is closed.
 */
#include "content/Mp3Writer.h"

#include "content/PngFile.h"

#include <lame/lame.h>

#include <cstdio>

namespace content {

bool writeMp3(const std::string& path, const std::vector<float>& samples, int sampleRate) {
    lame_global_flags* gf = lame_init();
    if (!gf) {
        std::fprintf(stderr, "lumaro-content: cannot start the MP3 encoder for %s\n", path.c_str());
        return false;
    }
    lame_set_in_samplerate(gf, sampleRate);
    lame_set_out_samplerate(gf, sampleRate);
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, 96);
    lame_set_quality(gf, 7);
    lame_set_bWriteVbrTag(gf, 1);
    // Keeps ID3 data out of the output, so the frame reserved for the Info tag starts at byte 0,
    // where the tag is copied below.
    lame_set_write_id3tag_automatic(gf, 0);
    if (lame_init_params(gf) < 0) {
        std::fprintf(stderr, "lumaro-content: MP3 encoder rejected the settings for %s\n", path.c_str());
        lame_close(gf);
        return false;
    }
    const int n = static_cast<int>(samples.size());
    // LAME's worst case is 1.25 bytes per sample plus 7200; the second 7200 leaves room for the
    // flush. One second at 44100 Hz reserves 69525 bytes.
    std::vector<unsigned char> out(static_cast<size_t>(1.25 * n + 7200 * 2));
    int bytes = lame_encode_buffer_ieee_float(gf, samples.data(), samples.data(), n, out.data(),
                                              static_cast<int>(out.size()));
    if (bytes < 0) {
        std::fprintf(stderr, "lumaro-content: MP3 encoding of %s failed (%d)\n", path.c_str(), bytes);
        lame_close(gf);
        return false;
    }
    const int tail = lame_encode_flush(gf, out.data() + bytes, static_cast<int>(out.size()) - bytes);
    if (tail > 0) bytes += tail;
    out.resize(static_cast<size_t>(bytes));
    // The encoder left room for the Info tag in the first frame; fill it now that the length is known.
    unsigned char tag[2880];
    const size_t tagSize = lame_get_lametag_frame(gf, tag, sizeof tag);
    if (tagSize > 0 && tagSize <= out.size())
        for (size_t i = 0; i < tagSize; ++i) out[i] = tag[i];
    lame_close(gf);
    return writeFile(path, out);
}

} // namespace content
