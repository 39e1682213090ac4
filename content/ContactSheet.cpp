/*
 * Renders two kinds of overview sheet, each into a single PNG: the pictures under a folder as a
 * grid, and the sounds under a folder as rows with a spectrogram. Both walk the folder, sort the
 * paths so the order does not hang on the file system, size the canvas from the number of files
 * and then draw file by file. For a sound, the decoded samples feed both the level figures and the
 * spectrogram, which goes through the local FFT and the colour scale. A sound that cannot be read
 * leaves its row empty and makes the result false, though the sheet is still written.
 */
#include "content/ContactSheet.h"

#include "content/Canvas.h"
#include "content/Draw.h"
#include "content/Loudness.h"
#include "content/Mp3Reader.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace content {

bool writeContactSheet(const std::string& dir, const std::string& out) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    // Both the start of the walk and each step report through `ec`, so an absent folder ends the
    // loop and lands in the "no pictures" branch. The extension is compared exactly: "A.PNG" is
    // passed over.
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".png") files.push_back(it->path().string());
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "lumaro-content: no pictures under %s\n", dir.c_str());
        return false;
    }
    const int cell = 220, label = 22, cols = 12;
    // Rounds up, so a part-filled last row gets its space: 13 files give (13 + 11) / 12 = 2 rows.
    const int rows = static_cast<int>((files.size() + cols - 1) / cols);
    Canvas sheet(cols * cell, rows * (cell + label));
    cairo_t* cr = sheet.cr();
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.88);
    cairo_paint(cr);
    for (size_t i = 0; i < files.size(); ++i) {
        const double x = double(i % cols) * cell, y = double(i / cols) * (cell + label);
        // Odd rows of squares start 20 pixels further right, which makes the checkerboard that
        // shows through transparent pictures. The squares gather in one path and are filled
        // together below.
        for (int cy = 0; cy < cell; cy += 20)
            for (int cx = (cy / 20) % 2 * 20; cx < cell; cx += 40) cairo_rectangle(cr, x + cx, y + cy, 20, 20);
        cairo_set_source_rgb(cr, 0.75, 0.75, 0.78);
        cairo_fill(cr);
        cairo_surface_t* img = cairo_image_surface_create_from_png(files[i].c_str());
        // Cairo hands back an error surface rather than null for a PNG it cannot read, so the
        // status has to be asked. Such a cell keeps its checkerboard and its label.
        if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
            const int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
            // Shrinks to fit with 4 pixels spare on either side, but does not enlarge: 424x100
            // gets 212 / 424 = 0.5 and is drawn 212x50.
            const double s = std::min(1.0, std::min(double(cell - 8) / w, double(cell - 8) / h));
            // The save and restore keep this picture's shift and scale away from the label and the
            // next cells.
            cairo_save(cr);
            cairo_translate(cr, x + (cell - w * s) / 2, y + (cell - h * s) / 2);
            cairo_scale(cr, s, s);
            cairo_set_source_surface(cr, img, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_surface_destroy(img);
        std::string name = fs::path(files[i]).lexically_relative(dir).string();
        // Keeps the end of the path, where the file name is: 3 dots and the last 31 characters
        // make 34 again.
        if (name.size() > 34) name = "..." + name.substr(name.size() - 31);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 11);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.15);
        cairo_move_to(cr, x + 4, y + cell + 15);
        cairo_show_text(cr, name.c_str());
    }
    return sheet.writePng(out);
}

namespace {

// In-place radix-2 FFT; `a.size()` is a power of two.
void fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // Puts the elements in bit-reversed order, with `j` counting upwards from the top bit: for n =
    // 8, i = 1, 2, 3 gives j = 4, 2, 6. Swapping only when i < j keeps a pair from being swapped
    // back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Joins neighbouring transforms of half the length into one of `len`, with `z` stepping round
    // the unit circle. Nothing is scaled, so a constant 1 ends as n in bin 0 and the caller must
    // divide.
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * M_PI / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> z = 1;
            for (size_t k = 0; k < len / 2; ++k, z *= w) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * z;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// Black through violet, red and yellow to white, for -100 ... 0 dB.
void heat(double db, unsigned char* px) {
    // Levels outside the range take the end colours. At -50 dB, u is 0.5, which gives red 0.8,
    // green 0 and blue 0.48.
    const double u = std::clamp((db + 100) / 100, 0.0, 1.0);
    const double r = std::clamp(u * 2.2 - 0.3, 0.0, 1.0), g = std::clamp(u * 2.5 - 1.4, 0.0, 1.0);
    const double b = std::clamp(u < 0.4 ? u * 2 : (u < 0.65 ? 0.8 - (u - 0.4) * 3.2 : (u - 0.8) * 5), 0.0, 1.0);
    // Cairo's ARGB32 is a 32-bit word in machine order, so on a little-endian machine the bytes
    // run blue, green, red, alpha. With alpha at 255, premultiplying changes nothing.
    px[0] = static_cast<unsigned char>(b * 255), px[1] = static_cast<unsigned char>(g * 255);
    px[2] = static_cast<unsigned char>(r * 255), px[3] = 255;
}

// Spectrogram over `seconds` of width (log frequency, 40 Hz ... 18 kHz, bottom to top).
void drawSpectrogram(cairo_t* cr, const std::vector<float>& s, double x, double y, int width, int height,
                     double seconds) {
    constexpr int kFrame = 2048;
    constexpr double kRate = 44100, kLow = 40, kHigh = 18000;
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo wants a flush before its pixels are touched directly and a mark_dirty afterwards,
    // before the surface is drawn.
    cairo_surface_flush(img);
    unsigned char* data = cairo_image_surface_get_data(img);
    const int stride = cairo_image_surface_get_stride(img);
    std::vector<std::complex<double>> frame(kFrame);
    std::vector<double> db(kFrame / 2);
    for (int col = 0; col < width; ++col) {
        const double t = seconds * (col + 0.5) / width;
        // Takes `s` as one value per 1/44100 s; samples at another rate or interleaved channels
        // would stretch the time axis.
        const long centre = long(t * kRate);
        const bool inside = centre < long(s.size());
        double norm = 0;
        for (int i = 0; i < kFrame; ++i) {
            const long at = centre - kFrame / 2 + i;
            // A Hann window fades both ends of the frame, so the cut edges do not smear a tone
            // over other bins. `norm` sums the weights to undo the loss of level.
            const double w = 0.5 - 0.5 * std::cos(2 * M_PI * i / (kFrame - 1));
            norm += w;
            frame[size_t(i)] = inside && at >= 0 && at < long(s.size()) ? s[size_t(at)] * w : 0.0;
        }
        fft(frame);
        // Real input mirrors its spectrum, so half the bins are enough, and the factor 2 makes up
        // for the other half: a full-scale sine reads about 0 dB. The 1e-9 keeps the logarithm
        // finite, putting silence at -180 dB.
        for (int k = 0; k < kFrame / 2; ++k)
            db[size_t(k)] = 20 * std::log10(std::abs(frame[size_t(k)]) * 2 / norm + 1e-9);
        for (int row = 0; row < height; ++row) {
            // Equal steps up the picture multiply the frequency by equal factors; halfway up lies
            // about 849 Hz, the geometric mean of 40 and 18000.
            const double f = kLow * std::pow(kHigh / kLow, 1 - (row + 0.5) / height);
            // Nearest bin, each about 21.5 Hz wide: 40 Hz falls in bin 2 and 18 kHz in bin 836.
            // Neighbouring low rows therefore share a bin.
            const size_t bin = std::min(size_t(kFrame / 2 - 1), size_t(f / kRate * kFrame + 0.5));
            unsigned char* px = data + row * stride + col * 4;
            // Time past the end of the sound is flat grey, to tell it from silence, which is
            // black.
            if (!inside) {
                px[0] = px[1] = px[2] = 40, px[3] = 255;
            } else {
                heat(db[bin], px);
            }
        }
    }
    cairo_surface_mark_dirty(img);
    cairo_set_source_surface(cr, img, x, y);
    cairo_paint(cr);
    cairo_surface_destroy(img);
}

} // namespace

bool writeSoundSheet(const std::string& dir, const std::string& out) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".mp3") files.push_back(it->path().string());
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "lumaro-content: no sounds under %s\n", dir.c_str());
        return false;
    }
    // Effects share one time scale so their lengths compare at a glance; the long pieces fit their row.
    const int label = 330, width = 1100, height = 90, gap = 24, shortScale = 4;
    Canvas sheet(label + width + 20, int(files.size()) * (height + gap) + 40);
    cairo_t* cr = sheet.cr();
    cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 12);
    cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
    cairo_move_to(cr, 10, 24);
    cairo_show_text(
        cr, "sound, length, sample peak, loudness (LUFS); spectrogram 40 Hz - 18 kHz (log), effects on a 4 s scale");
    std::printf("%-42s %8s %9s %8s\n", "sound", "length s", "peak dBFS", "LUFS");
    bool ok = true;
    for (size_t i = 0; i < files.size(); ++i) {
        const double y = 40 + double(i) * (height + gap);
        const std::string name = fs::path(files[i]).lexically_relative(dir).string();
        std::string error;
        const std::vector<float> s = readMp3(files[i], &error);
        if (s.empty()) {
            std::fprintf(stderr, "lumaro-content: %s\n", error.c_str());
            ok = false;
            continue;
        }
        const SoundLevel level = measureLevel(s);
        std::printf("%-42s %8.3f %9.1f %8.1f\n", name.c_str(), level.seconds, level.peakDb, level.lufs);
        char figures[96];
        std::snprintf(figures, sizeof figures, "%.3f s   peak %.1f dBFS   %.1f LUFS", level.seconds, level.peakDb,
                      level.lufs);
        cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
        cairo_move_to(cr, 10, y + 30);
        cairo_show_text(cr, name.c_str());
        cairo_set_source_rgb(cr, 0.7, 0.8, 0.9);
        cairo_move_to(cr, 10, y + 50);
        cairo_show_text(cr, figures);
        // A 1 s sound fills a quarter of the row and leaves the rest grey, while a 30 s piece is
        // squeezed into the full width.
        drawSpectrogram(cr, s, label, y, width, height,
                        std::max<double>(shortScale, level.seconds > shortScale ? level.seconds : 0));
    }
    return sheet.writePng(out) && ok;
}

} // namespace content
