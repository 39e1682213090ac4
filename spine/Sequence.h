#pragma once

#include <memory>
#include <string>
#include <vector>

namespace spine {

struct AtlasRegion;
class Slot;

/// A frame-by-frame image list of a region or mesh attachment: regions path + zero-padded(start + i, digits).
class Sequence {
  public:
    explicit Sequence(int count);

    int id() const { return id_; }
    int start = 1;
    int digits = 0;
    int setupIndex = 0;
    /// One region per frame, filled by the attachment loader.
    std::vector<AtlasRegion*> regions;

    /// A new sequence (new id) with the same frames and settings.
    std::unique_ptr<Sequence> copy() const;

    /// Region name of frame `index`.
    std::string getPath(const std::string& basePath, int index) const;
    /// The frame the slot shows: its sequenceIndex, -1 meaning setupIndex, clamped to the frame range.
    int resolveIndex(const Slot& slot) const;

  private:
    int id_;
};

} // namespace spine
