#pragma once

namespace bench {
/// How many times the program has allocated (operator new in every form) since it started. Linked into the
/// benchmarks that report allocations per frame; it replaces the global allocation functions.
long allocationCount();
} // namespace bench
