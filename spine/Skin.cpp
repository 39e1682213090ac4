/*
 * Keeps one list of entries per slot index and finds a key by scanning that list. The table grows
 * only when setAttachment writes to a higher slot, so lookups and removal check the index first
 * and treat one out of range as absent. addSkin and copySkin pass another skin's entries through
 * setAttachment, which keeps a key unique within its slot; attachAll relies on those keys to swap
 * what a skeleton shows.
 */
#include "spine/Skin.h"

#include "spine/Attachment.h"
#include "spine/Skeleton.h"

#include <algorithm>

namespace spine {

void Skin::setAttachment(int slotIndex, const std::string& key, std::shared_ptr<Attachment> attachment) {
    if (!attachment || slotIndex < 0) return;
    if (static_cast<size_t>(slotIndex) >= slots_.size()) slots_.resize(slotIndex + 1);
    // A known key is replaced in place and keeps its position in the slot's order; only a new key
    // goes to the end.
    for (Entry& e : slots_[slotIndex])
        if (e.key == key) {
            e.attachment = std::move(attachment);
            return;
        }
    slots_[slotIndex].push_back({slotIndex, key, std::move(attachment)});
}

Attachment* Skin::getAttachment(int slotIndex, std::string_view key) const {
    if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= slots_.size()) return nullptr;
    for (const Entry& e : slots_[slotIndex])
        if (e.key == key) return e.attachment.get();
    return nullptr;
}

void Skin::removeAttachment(int slotIndex, std::string_view key) {
    if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= slots_.size()) return;
    auto& list = slots_[slotIndex];
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Entry& e) { return e.key == key; }), list.end());
}

const std::vector<Skin::Entry>& Skin::entriesForSlot(int slotIndex) const {
    // Static, so the reference returned for an unknown slot stays valid after the call.
    static const std::vector<Entry> empty;
    if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= slots_.size()) return empty;
    return slots_[slotIndex];
}

std::vector<const Skin::Entry*> Skin::entries() const {
    std::vector<const Entry*> out;
    for (const auto& list : slots_)
        for (const Entry& e : list) out.push_back(&e);
    return out;
}

namespace {
template <class T> void addUnique(std::vector<T*>& to, const std::vector<T*>& from) {
    for (T* item : from)
        if (std::find(to.begin(), to.end(), item) == to.end()) to.push_back(item);
}
} // namespace

void Skin::addSkin(const Skin& other) {
    addUnique(bones, other.bones);
    addUnique(constraints, other.constraints);
    for (const auto& list : other.slots_)
        for (const Entry& e : list) setAttachment(e.slotIndex, e.key, e.attachment);
}

void Skin::copySkin(const Skin& other) {
    addUnique(bones, other.bones);
    addUnique(constraints, other.constraints);
    // The dereference relies on setAttachment never storing a null attachment.
    for (const auto& list : other.slots_)
        for (const Entry& e : list) setAttachment(e.slotIndex, e.key, e.attachment->copy());
}

void Skin::attachAll(Skeleton& skeleton, const Skin& oldSkin) const {
    const auto& slots = skeleton.slots();
    for (size_t i = 0; i < oldSkin.slots_.size() && i < slots.size(); ++i) {
        Slot& slot = *slots[i];
        for (const Entry& e : oldSkin.slots_[i]) {
            // Compares object identity, not keys. The scan ends at the first match even without a
            // replacement, in which case the slot keeps the old attachment.
            if (slot.attachment() != e.attachment.get()) continue;
            if (Attachment* replacement = getAttachment(static_cast<int>(i), e.key)) slot.setAttachment(replacement);
            break;
        }
    }
}

} // namespace spine
