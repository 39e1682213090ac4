/*
 * Maps a point attachment's local position and angle into world space through whichever bone the
 * caller passes in.
 */
#include "spine/PointAttachment.h"

#include "spine/Bone.h"
#include "spine/MathUtil.h"

namespace spine {

std::shared_ptr<Attachment> PointAttachment::copy() const { return std::make_shared<PointAttachment>(*this); }

void PointAttachment::computeWorldPosition(const Bone& bone, float& outX, float& outY) const {
    bone.localToWorld(x, y, outX, outY);
}

float PointAttachment::computeWorldRotation(const Bone& bone) const {
    // The angle becomes a direction sent through the bone's matrix; with an identity bone, 90
    // gives (0, 1) and 90 again.
    float r = rotation * MathUtil::DegRad, cosR = MathUtil::cos(r), sinR = MathUtil::sin(r);
    float wx = cosR * bone.a + sinR * bone.b;
    float wy = cosR * bone.c + sinR * bone.d;
    return MathUtil::atan2Deg(wy, wx);
}

} // namespace spine
