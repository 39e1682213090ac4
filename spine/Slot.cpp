/*
 * Holds a slot's changeable pose on top of its shared setup data. Attachment changes go through
 * setAttachment, which decides whether deform and sequenceIndex still fit the new attachment.
 */
#include "spine/Slot.h"

#include "spine/Attachment.h"
#include "spine/Bone.h"
#include "spine/Skeleton.h"
#include "spine/VertexAttachment.h"

namespace spine {

namespace {
// A null attachment is treated as a region, so both end in the default case and have no timeline
// attachment.
const VertexAttachment* timelineOf(const Attachment* attachment) {
    switch (attachment ? attachment->type() : AttachmentType::Region) {
    case AttachmentType::Mesh:
    case AttachmentType::LinkedMesh:
    case AttachmentType::BoundingBox:
    case AttachmentType::Path:
    case AttachmentType::Clipping:
        return static_cast<const VertexAttachment*>(attachment)->timelineAttachment();
    default:
        return nullptr;
    }
}
} // namespace

Slot::Slot(const SlotData& data, Bone& bone) : data_(data), bone_(bone) {
    color = data.color;
    if (data.hasDarkColor) darkColor = data.darkColor;
}

Skeleton& Slot::skeleton() const { return bone_.skeleton(); }

void Slot::setAttachment(Attachment* attachment) {
    if (attachment == attachment_) return;
    const VertexAttachment* oldTimeline = timelineOf(attachment_);
    const VertexAttachment* newTimeline = timelineOf(attachment);
    if (!oldTimeline || !newTimeline || oldTimeline != newTimeline) {
        deform.clear();
        sequenceIndex = -1;
    }
    attachment_ = attachment;
}

void Slot::setToSetupPose() {
    color = data_.color;
    if (data_.hasDarkColor) darkColor = data_.darkColor;
    if (data_.attachmentName.empty()) {
        setAttachment(nullptr);
        return;
    }
    // With the current attachment forgotten, setAttachment cannot return early when the setup
    // attachment is already showing, so finding it also clears the deform and sequence index.
    attachment_ = nullptr;
    setAttachment(skeleton().getAttachment(data_.index, data_.attachmentName));
}

} // namespace spine
