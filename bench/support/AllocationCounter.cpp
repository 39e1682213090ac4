#include "bench/support/AllocationCounter.h"

#include <cstdlib>
#include <new>

// Every allocation of the process goes through these, so the timed loops can count theirs.
// They pair malloc with free themselves; the compiler cannot tell once operator new is inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
long count = 0;
}

long bench::allocationCount() { return count; }

void* operator new(std::size_t size) {
    ++count;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++count;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return operator new(size, std::nothrow); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
