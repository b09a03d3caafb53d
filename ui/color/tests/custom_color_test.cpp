#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "gui/div.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "gui_kit/theme.hpp"
#include "texts/language.hpp"
#include "ui/color/custom_color.hpp"
#include "ui/color/trigger.hpp"

namespace ui::color {
namespace {

TEST(ColorTrigger, LabelIsTheHexCodeOrTheCustomColourText) {
    EXPECT_EQ(trigger_label(Rgb24{255, 128, 0}), "#FF8000");
    EXPECT_EQ(trigger_label(Rgb24{0, 0, 0}), "#000000");
    EXPECT_EQ(trigger_label(Rgb24{255, 255, 255}), "#FFFFFF");
    EXPECT_EQ(trigger_label(std::nullopt), "Custom colour");
    texts::set_ui_language(texts::Language::German);
    EXPECT_EQ(trigger_label(std::nullopt), "Eigene Farbe");
    texts::set_ui_language(texts::Language::English);
}

// One custom-colour control at the top left of a window, its record set by the test.
struct ControlFixture : ::testing::Test {
    Rgb24 color{10, 27, 255};
    bool enabled = true;
    bool open_now = false;
    bool gradient = false;
    std::vector<Rgb24> changes;
    gui_kit::testing::KitHarness h{
        [this](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
            CustomColor control;
            control.on_change = std::make_shared<const std::function<void(Rgb24, gui::Window&, gui::App&)>>(
                [this](Rgb24 c, gui::Window&, gui::App&) { changes.push_back(c); });
            control.id = "fill-other";
            control.color = color;
            control.enabled = enabled;
            control.open_now = open_now;
            control.gradient_trigger = gradient;
            return gui::div().size_full().p(gui::px(10)).child(std::move(control)).into_element();
        },
        {400, 620}};

    const gui::FrameNode* node(std::string_view id) { return h.window().frame_record().find(id); }
    bool open() { return node("color-picker") != nullptr; }
    std::string hex_text() {
        const std::string dump = gui::headless::dump_tree(h.window());
        const auto at = dump.find("#color-hex-input");
        if (at == std::string::npos) return "";
        const auto quote = dump.find('\'', at);
        return dump.substr(quote + 1, dump.find('\'', quote + 1) - quote - 1);
    }
    // The pixel on the top of the ring, under its 2 px border.
    std::uint32_t ring_pixel() {
        const gui::Bounds ring = node("fill-other")->bounds;
        return h.pixel(static_cast<int>(ring.center().x), static_cast<int>(ring.top()) + 1);
    }
    bool tooltip_after_hover() {
        h.input().move_to({399, 619});
        h.input().hover("fill-other");
        h.clock->advance(std::chrono::seconds(2));
        h.app.run_until_idle();
        return h.window().active_tooltip().has_value();
    }
};

TEST_F(ControlFixture, TriggerShowsTheColourAndOpensThePickerOnIt) {
    EXPECT_EQ(node("fill-other")->label, "#0A1BFF");
    EXPECT_FALSE(node("fill-other")->states.selected);
    EXPECT_EQ(ring_pixel(), 0xffffffu) << "the ring is transparent";
    EXPECT_TRUE(tooltip_after_hover());
    ASSERT_TRUE(h.input().click("fill-other"));
    h.redraw();
    ASSERT_TRUE(open());
    EXPECT_EQ(hex_text(), "0A1BFF");
    EXPECT_TRUE(node("fill-other")->states.selected);
    const gui::Rgba fg = gui_kit::theme_color(h.app, "foreground");
    const auto channel = [](float v) { return static_cast<std::uint32_t>(std::lround(v * 255)); };
    const std::uint32_t ring = ring_pixel();
    EXPECT_NEAR(static_cast<int>(ring >> 16), static_cast<int>(channel(fg.r)), 24);
    EXPECT_NEAR(static_cast<int>(ring & 0xff), static_cast<int>(channel(fg.b)), 24);
    EXPECT_FALSE(tooltip_after_hover()) << "no tooltip while selected";
}

TEST_F(ControlFixture, AnOutsideClickClosesWithoutReportingAndApplyReportsOnce) {
    ASSERT_TRUE(h.input().click("fill-other"));
    ASSERT_TRUE(open());
    h.input().click_at({390, 610});
    h.redraw();
    EXPECT_FALSE(open());
    EXPECT_TRUE(changes.empty());

    ASSERT_TRUE(h.input().click("fill-other"));
    ASSERT_TRUE(h.input().click("color-apply"));
    h.redraw();
    EXPECT_EQ(changes, (std::vector<Rgb24>{color}));
    EXPECT_FALSE(open());
}

TEST_F(ControlFixture, CancelHandsNothingBackAndTheNextOpeningShowsTheHostsColour) {
    ASSERT_TRUE(h.input().click("fill-other"));
    ASSERT_TRUE(h.input().click("color-hex-input"));
    h.input().press("a", {true, false, false, false, false});
    h.window().dispatch_text_input({"00ff00"}, h.app);
    h.app.run_until_idle();
    EXPECT_NE(gui::headless::dump_tree(h.window()).find("'R 0   G 255   B 0'"), std::string::npos);
    ASSERT_TRUE(h.input().click("color-cancel"));
    h.redraw();
    EXPECT_FALSE(open());
    EXPECT_TRUE(changes.empty());
    ASSERT_TRUE(h.input().click("fill-other"));
    EXPECT_EQ(hex_text(), "0A1BFF");
}

TEST_F(ControlFixture, OpenNowOpensOnceAndKeepsWhatTheUserDid) {
    open_now = true;
    h.redraw();
    ASSERT_TRUE(open());
    ASSERT_TRUE(h.input().click("color-hex-input"));
    h.window().dispatch_text_input({"0"}, h.app);
    h.app.run_until_idle();
    h.redraw();
    EXPECT_EQ(hex_text(), "0A1BFF0");
}

TEST_F(ControlFixture, AGradientTriggerKeepsItsGradientWhileThePickerShowsAColour) {
    gradient = true;
    h.redraw();
    EXPECT_EQ(node("fill-other")->label, "Custom colour");
    ASSERT_TRUE(h.input().click("fill-other"));
    EXPECT_EQ(hex_text(), "0A1BFF");
    EXPECT_EQ(node("fill-other")->label, "Custom colour");
}

TEST_F(ControlFixture, ADisabledControlDrawsOnlyItsDimmedTrigger) {
    enabled = false;
    open_now = true;
    h.redraw();
    EXPECT_FALSE(open());
    EXPECT_EQ(node("fill-other-popover-trigger"), nullptr);
    EXPECT_TRUE(node("fill-other")->states.disabled);
    h.input().hover("fill-other");
    EXPECT_EQ(h.window().cursor_style(), gui::CursorStyle::Arrow);
    ASSERT_TRUE(h.input().click("fill-other"));
    h.redraw();
    EXPECT_FALSE(open());
    EXPECT_TRUE(tooltip_after_hover()) << "a disabled trigger keeps its tooltip";

    enabled = true;
    open_now = false;
    h.redraw();
    h.input().hover("fill-other");
    EXPECT_EQ(h.window().cursor_style(), gui::CursorStyle::PointingHand);
}

}  // namespace
}  // namespace ui::color
