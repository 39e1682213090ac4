#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace support {

/// A path under the test temp folder that no other test process uses: ctest runs test cases in parallel.
inline std::string uniqueTempPath(const std::string& name) {
    return testing::TempDir() + name + "-" + std::to_string(::getpid());
}

} // namespace support
