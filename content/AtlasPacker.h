#pragma once
#include "content/Canvas.h"

#include <string>
#include <vector>

namespace content {

/// Packs named pictures onto atlas pages (rows of pictures, tallest first, 2 px apart, pages up to
/// 2048 x 2048, power-of-two sizes) and writes the pages as PNG plus a text atlas in the 4.x layout.
class AtlasPacker {
  public:
    /// Adds a picture under a region name; names must be unique and contain no ':'.
    void add(const std::string& name, CanvasPtr picture);
    bool has(const std::string& name) const;
    /// Writes `dir`/`base`.atlas and its pages `base`.png, `base`_2.png, ... Returns false (logged) on failure.
    bool write(const std::string& dir, const std::string& base) const;

    static constexpr int kMaxPage = 2048;
    static constexpr int kPadding = 2;

  private:
    struct Entry {
        std::string name;
        CanvasPtr picture;
    };
    std::vector<Entry> entries_;
};

} // namespace content
