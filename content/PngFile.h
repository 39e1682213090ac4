#pragma once
#include <string>
#include <vector>

namespace content {

/// Encodes straight-alpha RGBA8 rows (width * 4 bytes each, top row first) as a PNG. Empty on failure.
std::vector<unsigned char> encodePng(int width, int height, const unsigned char* rgba);

/// Writes bytes to a file, creating its folders. Logs the file and the reason to stderr on failure.
bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes);
bool writeFile(const std::string& path, const std::string& text);

/// Reads a PNG header: true with the size when the file starts with a valid PNG signature and IHDR.
bool readPngSize(const std::string& path, int& width, int& height);

} // namespace content
