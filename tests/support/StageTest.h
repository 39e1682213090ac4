#pragma once

#include "support/HeadlessStage.h"
#include "support/TouchDriver.h"

#include <gtest/gtest.h>

namespace support {

/// Fixture for tests that need the frame loop: a fresh headless stage (1920 × 1080) and a touch driver.
class StageTest : public ::testing::Test {
  protected:
    HeadlessStage stage;
    TouchDriver touch;
};

} // namespace support
