#include "base/tests/temp_dir.hpp"

#include <gtest/gtest.h>

#include <system_error>

namespace {

using base::testing::TempDir;

TEST(TempDir, ThatCannotBeMadeStopsTheTestRatherThanUseTheWorkingFolder) {
    // A prefix inside a folder that is not there makes mkdtemp fail.
    EXPECT_THROW(TempDir("folvane-no-such-folder/inner"), std::system_error);
}

}  // namespace
