/*
 * Pools form a chain through g_current: constructing one makes it current, and destroying it puts
 * back the one it remembered.
 */
#include "engine/base/AutoreleasePool.h"

#include "engine/base/Ref.h"

#include <algorithm>

namespace stage {

namespace {
AutoreleasePool* g_current = nullptr;
}

AutoreleasePool::AutoreleasePool() : previous_(g_current) { g_current = this; }

AutoreleasePool::~AutoreleasePool() {
    clear();
    if (g_current == this) g_current = previous_;
}

void AutoreleasePool::add(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::clear() {
    std::vector<Ref*> drained;
    // Swapping first leaves objects_ empty, so a destructor that autoreleases something during the
    // loop appends to a fresh list and does not disturb the iteration.
    drained.swap(objects_);
    for (Ref* obj : drained) obj->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

AutoreleasePool& AutoreleasePool::current() {
    // The constructor sets g_current itself, so creating the root is enough.
    if (!g_current) {
        // The process-wide pool; never destroyed so objects autoreleased during exit stay valid.
        static AutoreleasePool* root = new AutoreleasePool();
        (void)root;
    }
    return *g_current;
}

} // namespace stage
