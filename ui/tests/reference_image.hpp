#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>

#include "gui/headless.hpp"
#include "gui/window.hpp"

namespace ui::testing {

// Compares the window's last frame, or the part of it inside `region`, with <folder>/<name>, the
// folder under the source root; FOLVANE_UPDATE_REFERENCES rewrites the reference first.
inline void expect_matches_reference(const gui::Window& window, std::string_view folder,
                                     std::string_view name,
                                     std::optional<gui::Bounds> region = std::nullopt) {
    const std::filesystem::path reference = std::filesystem::path(FOLVANE_SOURCE_DIR) / folder / name;
    if (std::getenv("FOLVANE_UPDATE_REFERENCES")) {
        ASSERT_TRUE(gui::headless::save_png(window, reference, region));
    }
    auto difference = gui::headless::compare_with_png(window, reference, 8, region);
    ASSERT_TRUE(difference.has_value()) << difference.error() << ": " << name;
    EXPECT_LT(difference->differing_fraction, 0.002)
        << name << ": max channel difference " << difference->max_channel_difference;
}

// The same with ui/tests/references.
inline void expect_matches_reference(const gui::Window& window, std::string_view name) {
    expect_matches_reference(window, "ui/tests/references", name);
}

}  // namespace ui::testing
