#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace support {

/// The folder of the skeletal runtime's reference data (examples and recorded scenarios), found at configure
/// time beside the checkout; empty when it was not found.
inline std::string referenceDataDir() { return std::string(LUMARO_SHARED_DIR) + "/formats/spine-ref"; }

inline bool haveReferenceData() { return std::filesystem::exists(referenceDataDir() + "/examples"); }

} // namespace support

/// First line of a test that reads the reference data: without it the test is skipped, saying why.
#define SKIP_WITHOUT_REFERENCE_DATA()                                                                                  \
    if (!support::haveReferenceData())                                                                                 \
    GTEST_SKIP() << "reference data not found (looked in '" << support::referenceDataDir() << "')"
