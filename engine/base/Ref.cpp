/*
 * Counts references and deletes the object at zero; autorelease() leaves the count alone and only
 * queues a later release.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"

#include <cassert>

namespace stage {

Ref::~Ref() = default;

void Ref::retain() {
    assert(refCount_ > 0 && "retain of a dead object");
    ++refCount_;
}

void Ref::release() {
    assert(refCount_ > 0 && "release of a dead object");
    // The object may be gone after this line, so nothing may touch its members here.
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

} // namespace stage
