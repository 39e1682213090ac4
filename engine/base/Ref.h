#pragma once

#include <cstdint>
#include <new>

namespace stage {

/// Intrusive reference count. Objects start with one reference owned by their creator;
/// `autorelease()` hands that reference to the current autorelease pool, which drops it
/// after the frame. Containers and `RefPtr` retain what they hold.
class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    /// Drops one reference; deletes the object when none are left.
    void release();
    /// Hands one reference to the current autorelease pool. Returns this.
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

  protected:
    Ref() = default;

  private:
    unsigned refCount_ = 1;
};

/// The `create()` pattern: allocate without throwing, run `init(args...)`, and return the object
/// autoreleased, or null when allocation or `init` fails.
template <class T, class... Args> T* createWithInit(Args&&... args) {
    T* obj = new (std::nothrow) T();
    if (obj && obj->init(static_cast<Args&&>(args)...)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

} // namespace stage
