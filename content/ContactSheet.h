#pragma once
#include <string>

namespace content {

/// Draws every PNG under `dir` (atlas pages included) in a grid of labelled cells on a checkerboard, and writes
/// the sheet to `out`. Returns false (logged) when nothing could be read or written.
bool writeContactSheet(const std::string& dir, const std::string& out);

/// Draws every MP3 under `dir` as a row: its name, length, peak and loudness beside its spectrogram, and
/// writes the sheet to `out`; prints the same figures as a table. Returns false (logged) when nothing could
/// be read or written.
bool writeSoundSheet(const std::string& dir, const std::string& out);

} // namespace content
