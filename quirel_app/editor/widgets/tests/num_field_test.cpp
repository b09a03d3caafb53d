#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/div.hpp"
#include "gui_kit/actions.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "quirel_app/editor/widgets/num_field.hpp"

namespace quirel_app::editor::widgets {
namespace {

constexpr gui::Modifiers ctrl{true, false, false, false, false};

// One field showing the caller's value, which each committed number replaces.
struct FieldFixture : ::testing::Test {
    std::optional<double> caller_value = 7;
    std::vector<double> calls;
    gui_kit::testing::KitHarness h{[this](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
        return gui::div()
            .p(gui::px(10))
            .w(gui::px(200))
            .child(NumField{.value = caller_value,
                            .id = "size",
                            .suffix = std::string("mm"),
                            .on_change =
                                [this](double v, gui::Window&, gui::App&) {
                                    calls.push_back(v);
                                    caller_value = v;
                                },
                            .decimals = 2})
            .into_element();
    }};
    void type_into(const char* typed) {
        auto in = h.input();
        ASSERT_TRUE(in.click("size-field"));
        in.press("a", ctrl);
        h.window().dispatch_text_input({typed}, h.app);
        h.app.run_until_idle();
    }
    void blur() {
        h.window().blur();
        h.redraw();
        h.redraw();
    }
    std::string field_text() { return gui::headless::dump_tree(h.window()); }
    bool shows(const std::string& text) {
        const std::string line = text.empty() ? "textbox#size [" : "textbox#size =" + text + " [";
        return field_text().find(line) != std::string::npos;
    }
};

TEST_F(FieldFixture, CommitsWhatTheTextWorksOutTo) {
    struct Case {
        const char* typed;
        double value;
    };
    const Case cases[] = {{"12+4", 16},   {"2*(3+1)", 8}, {"10/4", 2.5}, {"3x2", 6},  {"--5", 5},
                          {"12,5", 12.5}, {"50%", 50},    {"12 mm", 12}, {"90°", 90}, {" 3 pt ", 3}};
    for (const auto& c : cases) {
        caller_value = -1;
        h.redraw();
        calls.clear();
        type_into(c.typed);
        h.input().press("enter");
        ASSERT_EQ(calls.size(), 1u) << c.typed;
        EXPECT_DOUBLE_EQ(calls[0], c.value) << c.typed;
        blur();
    }
    EXPECT_TRUE(shows("3")) << field_text();
}

TEST_F(FieldFixture, InvalidTextCallsNothingAndTheCallersValueReturnsOnBlur) {
    const std::string nested = std::string(33, '(') + "1" + std::string(33, ')');
    const std::string nested_ok = std::string(31, '(') + "1" + std::string(31, ')');
    EXPECT_EQ(evaluate_field_text(nested_ok), 1.0);
    for (const std::string typed : {"1e3", "1/0", "12mm+4", ".", "", "  ", nested.c_str(), "1.2.3"}) {
        h.redraw();
        type_into(typed.c_str());
        blur();
        EXPECT_TRUE(calls.empty()) << typed;
        EXPECT_TRUE(shows("7")) << typed << "\n" << field_text();
    }
}

TEST_F(FieldFixture, TheHeldValueCallsNothingAndIsNormalisedOnBlur) {
    type_into("3+4");
    EXPECT_TRUE(shows("3+4"));
    blur();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(shows("7")) << field_text();
}

TEST_F(FieldFixture, ACallerValueChangedWhileFocusedLeavesTheTypingAlone) {
    type_into("12");
    caller_value = 40;
    h.redraw();
    EXPECT_TRUE(shows("12")) << field_text();
    blur();
    ASSERT_EQ(calls, std::vector<double>{12});
    EXPECT_TRUE(shows("12")) << field_text();
}

// After Enter the field holds no typing of its own: a value changed behind it (the document's undo) shows at
// once, and leaving the field applies nothing again.
TEST_F(FieldFixture, AValueChangedAfterEnterShowsInTheFocusedFieldAndIsNotAppliedAgain) {
    type_into("12");
    h.input().press("enter");
    h.app.run_until_idle();
    ASSERT_EQ(calls, std::vector<double>{12});
    caller_value = 7;
    h.redraw();
    EXPECT_TRUE(shows("7")) << field_text();
    blur();
    EXPECT_EQ(calls, std::vector<double>{12});
    EXPECT_TRUE(shows("7")) << field_text();
}

// The text the field wrote is no typing: entering and leaving the field, Enter on it, or Escape's revert
// of what was typed apply nothing, though the value shown is rounded.
TEST_F(FieldFixture, ItsOwnRoundedTextAppliesNothing) {
    caller_value = 17.2999999;
    h.redraw();
    ASSERT_TRUE(shows("17.3")) << field_text();
    ASSERT_TRUE(h.input().click("size-field"));
    h.input().press("enter");
    blur();
    type_into("50");
    h.window().dispatch_action(gui_kit::Revert{}, h.app);
    h.app.run_until_idle();
    EXPECT_TRUE(shows("17.3")) << field_text();
    blur();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(shows("17.3")) << field_text();
    // Typed again after a commit, the text it showed before is a new number.
    type_into("8");
    h.input().press("enter");
    type_into("17.3");
    blur();
    EXPECT_EQ(calls, (std::vector<double>{8, 17.3}));
}

TEST_F(FieldFixture, AFieldWithoutAValueIsEmptyAndStillCommits) {
    caller_value.reset();
    h.redraw();
    EXPECT_TRUE(shows("")) << field_text();
    type_into("2.50");
    h.input().press("enter");
    EXPECT_EQ(calls, std::vector<double>{2.5});
    blur();
    EXPECT_TRUE(shows("2.5")) << field_text();
}

}  // namespace
}  // namespace quirel_app::editor::widgets
