#pragma once

#include <vector>

namespace stage {

class Ref;

/// Holds one reference per `autorelease()` call and drops them all in `clear()`, which the
/// director calls once after every frame. Pools nest: a pool made on the stack becomes current
/// until it is destroyed (useful in tests and tools that run no frame loop).
class AutoreleasePool {
  public:
    AutoreleasePool();
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void add(Ref* object);
    /// Releases every object added so far. Objects autoreleased while clearing go to the next round.
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

    /// The innermost live pool (a process-wide one exists from first use).
    static AutoreleasePool& current();

  private:
    std::vector<Ref*> objects_;
    AutoreleasePool* previous_ = nullptr;
};

} // namespace stage
