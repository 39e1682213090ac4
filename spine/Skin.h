#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace spine {

class Attachment;
struct BoneData;
struct ConstraintData;
class Skeleton;

/// Attachments by (slot index, key), plus the skin-required bones and constraints this skin activates.
/// Attachments are shared: adding a skin to another shares its attachment objects.
class Skin {
  public:
    struct Entry {
        int slotIndex;
        std::string key;
        std::shared_ptr<Attachment> attachment;
    };

    explicit Skin(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    /// Adds or replaces the entry for (slot, key). A null attachment is ignored.
    void setAttachment(int slotIndex, const std::string& key, std::shared_ptr<Attachment> attachment);
    /// Null when absent.
    Attachment* getAttachment(int slotIndex, std::string_view key) const;
    void removeAttachment(int slotIndex, std::string_view key);
    /// Entries of one slot, in insertion order (empty for an unknown slot).
    const std::vector<Entry>& entriesForSlot(int slotIndex) const;
    /// Every entry, slot by slot.
    std::vector<const Entry*> entries() const;

    /// Copies the other skin's entries (replacing same slot+key) and unions its bone/constraint lists.
    void addSkin(const Skin& other);
    /// Like addSkin, but attachments are copied (meshes become linked copies).
    void copySkin(const Skin& other);

    /// Skin-required bones and constraints this skin activates.
    std::vector<BoneData*> bones;
    std::vector<ConstraintData*> constraints;

    /// For every slot of `skeleton` showing oldSkin's attachment for some key, switch to this skin's
    /// attachment with the same key, when this skin has one.
    void attachAll(Skeleton& skeleton, const Skin& oldSkin) const;

  private:
    std::string name_;
    std::vector<std::vector<Entry>> slots_;
};

} // namespace spine
