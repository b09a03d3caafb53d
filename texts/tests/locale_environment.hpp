#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

namespace texts {

// Clears the locale variables for a test and puts the old values back afterwards.
class LocaleEnvironment : public ::testing::Test {
  protected:
    static constexpr std::array<const char*, 4> names = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

    void SetUp() override {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (const char* value = std::getenv(names[i])) saved_[i] = value;
            ::unsetenv(names[i]);
        }
    }

    void TearDown() override {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (saved_[i]) {
                ::setenv(names[i], saved_[i]->c_str(), 1);
            } else {
                ::unsetenv(names[i]);
            }
        }
    }

    static void set(const char* name, const char* value) { ::setenv(name, value, 1); }

  private:
    std::array<std::optional<std::string>, 4> saved_;
};

}  // namespace texts
