#pragma once

#include <gtest/gtest.h>

#include "texts/language.hpp"

namespace texts {

// Puts the language byte back to English after a test that changes it.
class LanguageTest : public ::testing::Test {
  protected:
    void TearDown() override { set_ui_language(Language::English); }
};

}  // namespace texts
