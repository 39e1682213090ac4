#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace lumaro_host {

/// One scripted touch: at the start of frame `frame` (0-based), finger `id` goes down, moves or
/// lifts at (x, y) screen pixels (origin top-left, y down).
struct TouchStep {
    enum class Phase { Down, Move, Up };
    long frame = 0;
    Phase phase = Phase::Down;
    int id = 0;
    float x = 0, y = 0;
};

/// A touch script: one step per line, "frame phase id x y" with phase one of down, move, up; fields
/// separated by spaces or commas; blank lines and lines starting with '#' are skipped. Frames must
/// not go backwards. Only regular files are read (a FIFO is refused, never waited on).
class TouchScript {
  public:
    /// Larger scripts (about a million steps) are refused before they are read.
    static constexpr std::size_t kMaxBytes = std::size_t(32) << 20;

    /// On failure returns nullopt and sets `*error` to "<name>:<line>: reason".
    [[nodiscard]] static std::optional<TouchScript> parse(const std::string& text, const std::string& name,
                                                          std::string* error);
    [[nodiscard]] static std::optional<TouchScript> load(const std::string& path, std::string* error);

    const std::vector<TouchStep>& steps() const { return steps_; }
    /// The steps of `frame`, in file order. Frames are asked in increasing order.
    std::vector<TouchStep> takeFrame(long frame);
    /// The last frame that has a step, or -1.
    long lastFrame() const { return steps_.empty() ? -1 : steps_.back().frame; }

  private:
    std::vector<TouchStep> steps_;
    std::size_t next_ = 0;
};

} // namespace lumaro_host
