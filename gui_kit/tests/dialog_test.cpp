#include <gtest/gtest.h>

#include "gui/div.hpp"
#include "gui_kit/actions.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/root.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "gui_kit/text_input.hpp"

namespace gui_kit {
namespace {

gui::AnyElement page(gui::Window&, gui::Context<testing::FunctionView>&) {
    return gui::div().p(gui::px(10)).child(button("opener").label("Open")).into_element();
}

DialogOptions dialog_of_width(float width, std::optional<float> top = std::nullopt) {
    DialogOptions options;
    options.width = width;
    options.top_offset = top;
    options.content = [](gui::Window&, gui::App&) {
        return gui::div()
            .id("dialog-body")
            .h(gui::px(80))
            .child(button("inside").label("Inside"))
            .into_element();
    };
    return options;
}

TEST(Dialog, OpensAtItsWidthAndGivesTheFocusBackOnEscape) {
    testing::KitHarness h(page, {600, 400});
    auto input = h.input();
    ASSERT_TRUE(input.click("opener"));
    const auto before = h.window().focused();
    ASSERT_TRUE(before.has_value());

    int closed = 0;
    auto options = dialog_of_width(320, 50);
    options.on_close = [&](gui::App&) { ++closed; };
    open_dialog(h.window(), h.app, std::move(options));
    h.app.run_until_idle();
    auto bounds = h.bounds("dialog-1");
    ASSERT_TRUE(bounds.has_value()) << h.window().frame_record().dump();
    EXPECT_FLOAT_EQ(bounds->size.width, 320);
    EXPECT_FLOAT_EQ(bounds->left(), (600 - 320) / 2.0f);
    EXPECT_FLOAT_EQ(bounds->top(), 50);
    EXPECT_NE(h.window().focused(), before);

    // The overlay keeps clicks from the content beneath.
    input.click("opener");
    EXPECT_NE(h.window().focused(), before);

    input.press("escape");
    EXPECT_EQ(open_dialog_count(h.app, h.window_id), 0u);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(h.window().focused(), before);
    EXPECT_FALSE(h.bounds("dialog-1").has_value());
}

TEST(Dialog, StackedDialogsCloseTopFirstAndRestoreFocusInOrder) {
    testing::KitHarness h(page, {600, 400});
    auto input = h.input();
    input.click("opener");
    const auto page_focus = h.window().focused();
    open_dialog(h.window(), h.app, dialog_of_width(400));
    h.app.run_until_idle();
    const auto first_focus = h.window().focused();
    open_dialog(h.window(), h.app, dialog_of_width(200));
    h.app.run_until_idle();
    EXPECT_FLOAT_EQ(h.bounds("dialog-2")->size.width, 200);
    // Without a top offset it sits a sixth of the way down.
    EXPECT_FLOAT_EQ(h.bounds("dialog-2")->top(), 400 / 6.0f);
    input.press("escape");
    EXPECT_EQ(h.window().focused(), first_focus);
    EXPECT_TRUE(close_top_dialog(h.window(), h.app));
    h.app.run_until_idle();
    EXPECT_EQ(h.window().focused(), page_focus);
    EXPECT_FALSE(close_top_dialog(h.window(), h.app));
}

TEST(Dialog, EnterPressesTheDefaultButtonUnlessAnotherButtonHasTheFocus) {
    testing::KitHarness h(page, {600, 400});
    auto input = h.input();
    std::vector<std::string> pressed;
    DialogOptions options;
    options.content = [&](gui::Window&, gui::App&) {
        const auto press = [&](std::string name) {
            return [&pressed, name](gui::Window&, gui::App&) { pressed.push_back(name); };
        };
        return gui::div()
            .flex_row()
            .child(Button("other").label("Other").on_click(press("other")))
            .child(Button("export")
                       .label("Export")
                       .style(ButtonStyle::Primary)
                       .is_default()
                       .on_click(press("export")))
            .into_element();
    };
    open_dialog(h.window(), h.app, std::move(options));
    h.app.run_until_idle();
    // The dialog has the focus as it opens.
    input.press("enter");
    EXPECT_EQ(pressed, (std::vector<std::string>{"export"}));
    // With Shift it is no press; a focused button takes Enter itself.
    input.press("enter", gui::Modifiers{.shift = true});
    input.press("tab");
    input.press("enter");
    EXPECT_EQ(pressed, (std::vector<std::string>{"export", "other"}));
}

TEST(Dialog, EnterInAOneLineFieldPressesTheDefaultButtonAfterTheFieldsOwnEnter) {
    testing::KitHarness h(page, {600, 400});
    auto input = h.input();
    auto line = h.app.new_entity<InputState>([](auto& c) { return InputState(c.app()); });
    auto notes = h.app.new_entity<InputState>([](auto& c) { return InputState(c.app(), true); });
    std::vector<std::string> seen;
    // Who hears the PressEnter event comes before the button too.
    auto heard = h.app.subscribe_event(line.id(), typeid(InputEvent), [&](gui::App& app, const void* raw) {
        if (static_cast<const InputEvent*>(raw)->kind == InputEvent::Kind::PressEnter)
            seen.push_back("heard " + line.read(app).text());
        return true;
    });
    DialogOptions options;
    options.content = [&](gui::Window&, gui::App&) {
        return gui::div()
            .flex_col()
            // As a number field commits its text.
            .child(TextInput("line", line).on_enter([&](gui::Window&, gui::App& app) {
                seen.push_back("commit " + line.read(app).text());
            }))
            .child(TextInput("notes", notes).rows(2))
            .child(Button("ok").label("OK").is_default().on_click(
                [&](gui::Window&, gui::App&) { seen.push_back("ok"); }))
            .into_element();
    };
    open_dialog(h.window(), h.app, std::move(options));
    h.app.run_until_idle();
    ASSERT_TRUE(input.click("line"));
    h.window().dispatch_text_input({"12"}, h.app);
    input.press("enter");
    h.app.run_until_idle();
    EXPECT_EQ(seen, (std::vector<std::string>{"commit 12", "heard 12", "ok"}));
    // Enter in a field of several lines is a line break.
    ASSERT_TRUE(input.click("notes"));
    input.press("enter");
    h.app.run_until_idle();
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(notes.read(h.app).text(), "\n");
    // Asked before a command of the views around, a field applies its typing as its Enter does, and
    // sets off nothing else; a field of several lines has nothing to apply.
    h.window().dispatch_action(Apply{}, h.app);
    ASSERT_TRUE(input.click("line"));
    h.window().dispatch_text_input({"3"}, h.app);
    h.window().dispatch_action(Apply{}, h.app);
    h.app.run_until_idle();
    EXPECT_EQ(seen, (std::vector<std::string>{"commit 12", "heard 12", "ok", "commit 123"}));
    EXPECT_FALSE(line.read(h.app).edited()) << "the applied typing is no longer the field's to take back";
}

TEST(Dialog, TabAndShiftTabNeverLeaveTheDialog) {
    testing::KitHarness h(page, {600, 400});
    auto input = h.input();
    ASSERT_TRUE(input.click("opener"));
    const auto opener = h.window().focused();
    open_dialog(h.window(), h.app, dialog_of_width(320));
    h.app.run_until_idle();
    for (const bool shift : {false, true}) {
        for (int i = 0; i < 4; ++i) {
            input.press("tab", gui::Modifiers{.shift = shift});
            EXPECT_NE(h.window().focused(), opener) << (shift ? "Shift+Tab " : "Tab ") << i + 1;
        }
    }
}

TEST(DialogDeathTest, OpeningADialogWithoutTheKitRootIsFatal) {
    EXPECT_DEATH(
        {
            gui::App app;
            const auto id = app.open_window({}, [](gui::Window&, gui::App& app) {
                return gui::AnyView(app.new_entity<testing::FunctionView>([](auto&) {
                    return testing::FunctionView{
                        [](gui::Window&, auto&) { return gui::div().into_element(); }};
                }));
            });
            open_dialog(*app.window(id), app, DialogOptions{});
        },
        "kit root");
}

}  // namespace
}  // namespace gui_kit
