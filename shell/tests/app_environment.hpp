#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include "shell/app_info.hpp"
#include "shell/tests/temp_folder.hpp"

namespace shell::testing {

// For a test binary of the shell's views: the application's descriptor, and saved settings and data
// in a folder of the binary's own.
class AppEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        static TempFolder data;
        ::setenv("XDG_DATA_HOME", data.path().c_str(), 1);
        static AppInfo info = folvane_app_info();
        shell::set_app(info);
    }
};

}  // namespace shell::testing
