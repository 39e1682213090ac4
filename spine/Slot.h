#pragma once

#include "spine/Color.h"
#include "spine/SlotData.h"

#include <vector>

namespace spine {

class Attachment;
class Bone;
class Skeleton;

/// Per-skeleton state of one slot.
class Slot {
  public:
    Slot(const SlotData& data, Bone& bone);

    const SlotData& data() const { return data_; }
    Bone& bone() const { return bone_; }
    Skeleton& skeleton() const;

    Color color;
    Color darkColor{0, 0, 0, 1}; ///< Used only when data().hasDarkColor.
    bool hasDarkColor() const { return data_.hasDarkColor; }

    /// Null = nothing shown.
    Attachment* attachment() const { return attachment_; }
    /// Sets the attachment. The deform array is cleared (and the sequence index reset) unless both old and
    /// new are vertex attachments with the same timeline attachment. Setting the current one does nothing.
    void setAttachment(Attachment* attachment);

    /// Deform timeline output: absolute local vertices (unweighted) or per-influence offsets (weighted).
    /// Empty = setup shape.
    std::vector<float> deform;
    /// Sequence frame; -1 = the sequence's setup index.
    int sequenceIndex = -1;
    /// Scratch value owned by AnimationState.
    int attachmentState = 0;

    /// Colour, dark colour and setup attachment from the data (looked up in the skeleton's skins).
    void setToSetupPose();

  private:
    const SlotData& data_;
    Bone& bone_;
    Attachment* attachment_ = nullptr;
};

} // namespace spine
