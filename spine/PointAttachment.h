#pragma once

#include "spine/Attachment.h"
#include "spine/Color.h"

namespace spine {

class Bone;

/// A position and direction in bone space (spawn points, muzzles).
class PointAttachment : public Attachment {
  public:
    using Attachment::Attachment;
    AttachmentType type() const override { return AttachmentType::Point; }
    std::shared_ptr<Attachment> copy() const override;

    float x = 0, y = 0, rotation = 0;
    Color color{0.9451f, 0.9451f, 0, 1};

    /// World position through the bone.
    void computeWorldPosition(const Bone& bone, float& outX, float& outY) const;
    /// World rotation in degrees.
    float computeWorldRotation(const Bone& bone) const;
};

} // namespace spine
