#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "gui/div.hpp"
#include "gui/view.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "texts/language.hpp"
#include "ui/color/color_picker.hpp"
#include "ui/color/recent_colors.hpp"

namespace ui::color {
namespace {

constexpr gui::Modifiers ctrl{true, false, false, false, false};

RecentColors stored_recent;
RecentColors get_recent(gui::App&) {
    return stored_recent;
}
void set_recent(gui::App&, const RecentColors& colors) {
    stored_recent = colors;
}

TEST(RecentColors, AppliedColourMovesToTheFrontOnce) {
    const Rgb24 a{1, 0, 0}, b{2, 0, 0}, c{3, 0, 0}, d{4, 0, 0}, e{5, 0, 0}, f{6, 0, 0}, g{7, 0, 0};
    struct Case {
        RecentColors old;
        Rgb24 applied;
        RecentColors expected;
    };
    const Case cases[] = {
        {{}, a, {a}},
        {{a, b, c}, c, {c, a, b}},
        {{a, b, c, d, e, f}, g, {g, a, b, c, d, e}},
        {{a, b}, a, {a, b}},
        {{std::nullopt, b, std::nullopt, c}, a, {a, b, c}},
    };
    for (const Case& k : cases) EXPECT_EQ(with_recent(k.old, k.applied), k.expected);
    EXPECT_EQ(with_recent(with_recent({}, a), a), (RecentColors{a}));
}

// A picker drawn on its own, opened on a colour, with an optional hook and a counting handler.
struct PickerFixture : ::testing::Test {
    std::optional<gui::Entity<ColorPicker>> picker;
    std::vector<Rgb24> applied;
    gui_kit::testing::KitHarness h{
        [this](gui::Window&, gui::Context<gui_kit::testing::FunctionView>& cx) {
            if (!picker) picker = new_color_picker(cx.app());
            return gui::div().p(gui::px(10)).child(gui::AnyView(*picker)).into_element();
        },
        {300, 560}};

    PickerFixture() {
        stored_recent = {};
        update([this](ColorPicker& p, gui::Context<ColorPicker>& cx) {
            p.set_on_apply(std::make_shared<const std::function<void(Rgb24, gui::Window&, gui::App&)>>(
                [this](Rgb24 c, gui::Window&, gui::App&) { applied.push_back(c); }));
            p.open_with_color({255, 0, 0}, cx);
        });
    }
    ~PickerFixture() override { texts::set_ui_language(texts::Language::English); }

    template <typename F>
    void update(F&& f) {
        picker->update(h.app, f);
        h.app.run_until_idle();
    }
    const ColorPicker& state() { return picker->read(h.app); }
    std::string hex_text() { return state().hex_input.read(h.app).text(); }
    void use_hook() {
        h.app.set_global(RecentColorsHook{&get_recent, &set_recent});
        h.redraw();
    }
    const gui::FrameNode* node(std::string_view id) { return h.window().frame_record().find(id); }
    std::string dump() { return gui::headless::dump_tree(h.window()); }
    void type_hex(const char* text) {
        auto in = h.input();
        ASSERT_TRUE(in.click("color-hex-input"));
        in.press("a", ctrl);
        h.window().dispatch_text_input({text}, h.app);
        h.app.run_until_idle();
    }
};

TEST_F(PickerFixture, ShowsTheColourAsHexAndReadout) {
    EXPECT_EQ(hex_text(), "FF0000");
    EXPECT_NE(dump().find("'R 255   G 0   B 0'"), std::string::npos);
    update([](ColorPicker& p, auto& cx) { p.set_saturation_percent(0, cx); });
    EXPECT_EQ(hex_text(), "FFFFFF");
    update([](ColorPicker& p, auto& cx) {
        p.set_saturation_percent(60, cx);
        p.set_brightness_percent(0, cx);
    });
    EXPECT_EQ(hex_text(), "000000");
    EXPECT_NE(dump().find("'R 0   G 0   B 0'"), std::string::npos);
}

TEST_F(PickerFixture, HueStripEndsShortOfAFullTurnAndTheSliderReachesIt) {
    const gui::Bounds strip = *h.bounds("color-hue");
    h.input().drag(strip.center(), {strip.right() + 100, strip.center().y});
    EXPECT_FLOAT_EQ(state().hue, 0.999f);
    EXPECT_EQ(state().dragging, DragTarget::None);

    auto in = h.input();
    // The hue slider's value comes first.
    ASSERT_TRUE(in.click("value"));
    in.press("a", ctrl);
    h.window().dispatch_text_input({"360"}, h.app);
    h.app.run_until_idle();
    in.press("enter");
    EXPECT_FLOAT_EQ(state().hue, 1.0f);
    EXPECT_EQ(hex_text(), "FF0000");
}

TEST_F(PickerFixture, HexEntryLoadsWhatParsesAndKeepsTheText) {
    for (const char* text : {"#abc", "abc", "##ABC"}) {
        update([](ColorPicker& p, auto& cx) { p.open_with_color({0, 0, 0}, cx); });
        type_hex(text);
        EXPECT_EQ(state().current_color(), (Rgb24{0xAA, 0xBB, 0xCC})) << text;
        EXPECT_EQ(hex_text(), text);
    }
    for (const char* text : {"12ab3", "#"}) {
        type_hex(text);
        EXPECT_EQ(state().current_color(), (Rgb24{0xAA, 0xBB, 0xCC})) << text;
        EXPECT_EQ(hex_text(), text);
    }
}

TEST_F(PickerFixture, TypingTheCurrentColourKeepsTheHueAndDoesNotNotify) {
    update([](ColorPicker& p, auto& cx) {
        p.set_saturation_percent(0, cx);
        p.set_hue_degrees(180, cx);
    });
    int notified = 0;
    auto observing = h.app.observe_entity(picker->id(), [&](gui::App&) {
        ++notified;
        return true;
    });
    type_hex("fff");
    EXPECT_EQ(notified, 0);
    EXPECT_FLOAT_EQ(state().hue, 0.5f);
}

TEST_F(PickerFixture, ApplyStoresTheRecentColoursAndCallsTheHandler) {
    stored_recent = {Rgb24{1, 2, 3}};
    use_hook();
    ASSERT_TRUE(h.input().click("color-apply"));
    EXPECT_EQ(applied, (std::vector<Rgb24>{Rgb24{255, 0, 0}}));
    EXPECT_EQ(stored_recent, (RecentColors{Rgb24{255, 0, 0}, Rgb24{1, 2, 3}}));
    EXPECT_FALSE(state().open);

    // Enter in the hex entry applies too, the same colour again included.
    update([](ColorPicker& p, auto& cx) { p.open_with_color({255, 0, 0}, cx); });
    type_hex("00ff00");
    h.input().press("enter");
    EXPECT_EQ(applied.size(), 2u);
    EXPECT_EQ(applied.back(), (Rgb24{0, 255, 0}));
    EXPECT_EQ(stored_recent, (RecentColors{Rgb24{0, 255, 0}, Rgb24{255, 0, 0}, Rgb24{1, 2, 3}}));
}

TEST_F(PickerFixture, WithoutAHookThereIsNoRecentSectionAndTheHandlerIsStillCalled) {
    EXPECT_EQ(dump().find("Recently used"), std::string::npos);
    ASSERT_TRUE(h.input().click("color-apply"));
    EXPECT_EQ(applied.size(), 1u);
    EXPECT_EQ(stored_recent, RecentColors{});
}

TEST_F(PickerFixture, ARecentSwatchLoadsWithoutApplying) {
    stored_recent = {Rgb24{0, 0, 255}, std::nullopt, Rgb24{10, 27, 255}};
    use_hook();
    EXPECT_NE(dump().find("Recently used"), std::string::npos);
    EXPECT_EQ(node("color-recent-2"), nullptr) << "empty slots are skipped";
    ASSERT_TRUE(h.input().click("color-recent-1"));
    EXPECT_EQ(state().current_color(), (Rgb24{10, 27, 255}));
    EXPECT_EQ(hex_text(), "0A1BFF");
    EXPECT_TRUE(state().open);
    EXPECT_TRUE(applied.empty());
}

TEST_F(PickerFixture, ADragLeavingTheFieldStaysClampedUntilTheRelease) {
    const gui::Bounds field = *h.bounds("color-field");
    auto in = h.input();
    in.mouse_down(field.center());
    EXPECT_EQ(state().dragging, DragTarget::Field);
    EXPECT_NEAR(state().saturation, 0.5f, 0.01f);
    const auto move = [&](gui::Point p) {
        h.window().dispatch_mouse(gui::MouseMoveEvent{p, gui::MouseButton::Left, {}}, h.app);
        h.app.run_until_idle();
    };
    move({field.right() + 200, field.bottom() + 300});
    EXPECT_EQ(state().saturation, 1.0f);
    EXPECT_EQ(state().brightness, 0.0f);
    move({field.left() - 50, field.top() - 5});
    EXPECT_EQ(state().saturation, 0.0f);
    EXPECT_EQ(state().brightness, 1.0f);
    in.mouse_up({290, 550});
    EXPECT_EQ(state().dragging, DragTarget::None);
    move({field.center().x, field.center().y});
    EXPECT_EQ(state().saturation, 0.0f);
}

TEST_F(PickerFixture, ButtonsReadInTheInterfaceLanguage) {
    texts::set_ui_language(texts::Language::German);
    h.redraw();
    EXPECT_EQ(node("color-cancel")->label, "Abbrechen");
    EXPECT_EQ(node("color-apply")->label, "Übernehmen");
}

}  // namespace
}  // namespace ui::color
