#pragma once

#include "spine/Enums.h"

#include <memory>
#include <string>

namespace spine {

/// Base of everything a slot can show or use. Attachments are immutable setup data shared by every
/// skeleton (skins hold them by shared_ptr, so combined skins can share them).
class Attachment {
  public:
    explicit Attachment(std::string name) : name_(std::move(name)) {}
    virtual ~Attachment() = default;
    Attachment(const Attachment&) = default;
    Attachment& operator=(const Attachment&) = delete;

    /// The attachment's name (its region name by default; not necessarily its skin key).
    const std::string& name() const { return name_; }
    virtual AttachmentType type() const = 0;
    /// A copy for Skin::copySkin; meshes return a linked copy that shares the source's geometry.
    virtual std::shared_ptr<Attachment> copy() const = 0;

  private:
    std::string name_;
};

} // namespace spine
