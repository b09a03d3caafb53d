#include <gtest/gtest.h>

#include "gui/div.hpp"
#include "gui/interface_font.hpp"
#include "gui/text_system.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "ui/fit/fit_label.hpp"

namespace ui::fit {
namespace {

using namespace std::chrono_literals;

const std::string caption = "Snap to the baseline grid";

// One label of a given width; the label's text is 13 px in the interface font.
struct FitFixture : ::testing::Test {
    float width = 300;
    std::optional<float> hide_below;
    gui_kit::testing::KitHarness h{
        [this](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
            return gui::div()
                .p(gui::px(10))
                .flex_row()
                .text_size(gui::px(13))
                .child(FitLabel{hide_below, "label", caption, gui::div().w(gui::px(width))})
                .into_element();
        },
        {600, 200}};

    float text_width() {
        return h.app.text_system().line_width(caption, gui::Font{gui::interface_font_families(), 400, false},
                                              13);
    }
    // Renders at a width and lets the measuring's frame follow.
    void set(float w, std::optional<float> below = std::nullopt) {
        width = w;
        hide_below = below;
        h.redraw();
        h.app.run_until_idle();
    }
    // Hovers the label long enough for a tooltip, and says whether a card came up.
    bool shows_tooltip() {
        h.input().move_to({590, 190});
        h.input().hover("label");
        h.clock->advance(2s);
        h.app.run_until_idle();
        bool card = false;
        for (const auto& n : h.window().frame_record().nodes) card = card || n.role == gui::Role::Tooltip;
        h.input().move_to({590, 190});
        h.app.run_until_idle();
        return card;
    }
};

TEST_F(FitFixture, CutsWithATooltipOrHidesByTheRoomItGets) {
    const float text = text_width();
    struct Case {
        const char* name;
        float width;
        std::optional<float> hide_below;
        bool painted, tooltip;
    };
    const Case cases[] = {
        {"fits", text + 10, std::nullopt, true, false},
        {"0.3 px too narrow is within the tolerance", text - 0.3f, std::nullopt, true, false},
        {"cut", text - 20, std::nullopt, true, true},
        {"cut below 80 px but in a 90 px slot", 90, 80.0f, true, true},
        {"cut in a 70 px slot under 80: hidden and no tooltip", 70, 80.0f, false, false},
        {"no hide-below never hides", 30, std::nullopt, true, true},
        {"a wide slot with hide-below is only shown", text + 10, 80.0f, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set(c.width, c.hide_below);
        EXPECT_EQ(shows_tooltip(), c.tooltip);
        bool painted = false;
        for (const auto& p : h.window().scene().primitives)
            painted = painted || std::holds_alternative<gui::TextRun>(p);
        EXPECT_EQ(painted, c.painted);
    }
}

TEST_F(FitFixture, TheNewStateShowsOneFrameAfterTheChange) {
    set(text_width() - 20);
    ASSERT_TRUE(shows_tooltip());
    width = text_width() + 10;
    const auto before = h.window().frame_count();
    h.window().refresh();
    h.window().draw(h.app);  // drawn with the old flags; its measuring asks for the next frame
    EXPECT_TRUE(h.window().needs_draw());
    h.app.run_until_idle();
    EXPECT_EQ(h.window().frame_count(), before + 2);
    EXPECT_FALSE(shows_tooltip());
}

TEST_F(FitFixture, NeverNarrowerThanTwentyPixels) {
    set(5);
    ASSERT_TRUE(h.bounds("label"));
    EXPECT_EQ(h.bounds("label")->size.width, 20);
}

TEST(FitLabels, TwoHundredUnchangedLabelsAskForNoThirdFrame) {
    gui_kit::testing::KitHarness h(
        [](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
            auto column = gui::div().flex_col().text_size(gui::px(13));
            for (int i = 0; i < 200; ++i) {
                const float width = i % 2 ? 40.0f : 400.0f;  // half of them cut
                std::move(column).child(FitLabel{std::nullopt, i, "Label number " + std::to_string(i),
                                                 gui::div().w(gui::px(width))});
            }
            return std::move(column).into_element();
        },
        {600, 4000});
    // The first frame measures and asks for a second, which changes nothing and asks for none.
    EXPECT_EQ(h.window().frame_count(), 1u);
    EXPECT_TRUE(h.window().needs_draw());
    for (int i = 0; i < 3; ++i) {
        h.clock->advance(1s);
        h.app.run_until_idle();
    }
    EXPECT_EQ(h.window().frame_count(), 2u);
    EXPECT_FALSE(h.window().needs_draw());
}

}  // namespace
}  // namespace ui::fit
