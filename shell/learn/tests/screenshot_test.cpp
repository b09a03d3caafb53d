#include <gtest/gtest.h>

#include <string>

#include "shell/learn/tests/learn_fixture.hpp"
#include "ui/appearance.hpp"
#include "ui/tests/reference_image.hpp"

namespace shell::learn::testing {
namespace {

TEST(LearnScreenshots, ListAndEmbeddedGuideInBothThemes) {
    for (const bool dark : {false, true}) {
        const std::string theme = dark ? "_dark" : "_light";
        LearnHarness h(true, 1000, std::nullopt, {1000, 900});
        if (dark) ui::apply_appearance(2, h.app());
        h.open("frames");
        h.change([](LearnPanel& p, gui::Context<LearnPanel>& cx) { close_guide(p, cx); });
        ui::testing::expect_matches_reference(h.window(), "learn_list" + theme + ".png");
        h.open("styles");
        ui::testing::expect_matches_reference(h.window(), "learn_guide" + theme + ".png");
    }
}

}  // namespace
}  // namespace shell::learn::testing
