#include "quirel_app/document/services/open_services.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace quirel_app::document {
namespace {

TEST(OpenServices, FillTheTwoOpeningSlots) {
    editor::EditorServices services;
    install_open_services(services);
    const auto missing = editor::missing_services(services);
    for (const char* slot : {"open_file_dispatch", "open_error_text"})
        EXPECT_EQ(std::find(missing.begin(), missing.end(), slot), missing.end()) << slot;
    EXPECT_EQ(services.open_error_text(doc::OpenErrorKind::too_large()), "The file is too large.");
}

}  // namespace
}  // namespace quirel_app::document
