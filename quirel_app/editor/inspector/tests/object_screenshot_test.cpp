#include <gtest/gtest.h>

#include <cmath>

#include "gui_kit/theme.hpp"
#include "quirel_app/editor/inspector/tests/object_fixture.hpp"
#include "ui/appearance.hpp"
#include "ui/tests/reference_image.hpp"

namespace quirel_app::editor::testing {
namespace {

struct ObjectPicture : ObjectFixture {};

TEST_F(ObjectPicture, ARectangleWithAGradientAndAShadowLightAndDark) {
    model::Item item = box(1, {0, 0, 120, 80});
    item.appearance.fill =
        model::Gradient{.kind = model::GradientKind::Linear,
                        .angle = 270,
                        .stops = {{0.0f, model::SwatchRef{2}}, {1.0f, model::SwatchRef{0}}}};
    item.appearance.shadow = model::Shadow{true, 4, 4, 6, model::SwatchRef{1}, 0.6f};
    open_with({item});
    // Down to the section's last row.
    const gui::Bounds last = node("obj-lock")->bounds;
    h.window().resize({340, std::ceil(last.bottom()) + 24});
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        ui::apply_theme_mode(dark, h.app);
        redraw();
        ui::testing::expect_matches_reference(
            h.window(), "quirel_app/editor/inspector/tests/references",
            std::string("object_section_") + (dark ? "dark" : "light") + ".png");
    }
    ui::apply_theme_mode(false, h.app);
}

}  // namespace
}  // namespace quirel_app::editor::testing
