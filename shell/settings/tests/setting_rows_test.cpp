#include "shell/settings/setting_rows.hpp"

#include <gtest/gtest.h>

#include "gui/div.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "shell/settings/setting_setters.hpp"
#include "shell/settings/tests/settings_fixture.hpp"

namespace shell::settings {
namespace {

using gui_kit::testing::FunctionView;
using gui_kit::testing::KitHarness;

gui::AnyElement fixed_control(const char* id, float width) {
    return gui::div().id(id).w(gui::px(width)).h(gui::px(20)).into_element();
}

TEST(SettingRow, TheControlWrapsUnderTheLabelWhenTheRowIsTooNarrow) {
    struct Case {
        float row_width;  // the row's own width, padding included
        bool wraps;
    };
    // 16 + 180 + 20 + 100 + 16 = 332 fits exactly; one point less wraps.
    for (const Case c : {Case{332, false}, Case{331, true}, Case{500, false}}) {
        KitHarness h(
            [&](gui::Window&, gui::Context<FunctionView>& cx) {
                return gui::div()
                    .flex_col()
                    .w(gui::px(c.row_width))
                    .child(gui::div().id("row").flex_col().child(
                        setting_row(cx.app(), "Title", std::nullopt, fixed_control("control", 100))))
                    .into_element();
            },
            {600, 300});
        const auto row = *h.bounds("row");
        const auto control = *h.bounds("control");
        SCOPED_TRACE(c.row_width);
        if (c.wraps) {
            // 8 under the label column, at the left.
            const gui::FrameNode* title = nullptr;
            for (const auto& node : h.window().frame_record().nodes) {
                if (node.text == "Title") title = &node;
            }
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(control.left(), 16);
            EXPECT_FLOAT_EQ(control.top(), title->bounds.bottom() + 8);
            EXPECT_EQ(row.size.height, control.bottom() - row.top() + 12);
        } else {
            EXPECT_EQ(control.right(), c.row_width - 16);
            EXPECT_LT(control.top(), row.top() + 24);
        }
    }
}

TEST(SettingsSection, LinesSitBetweenRowsOnly) {
    for (const std::size_t count : {0u, 1u, 3u}) {
        KitHarness h([&](gui::Window&, gui::Context<FunctionView>& cx) {
            std::vector<gui::AnyElement> rows;
            for (std::size_t i = 0; i < count; ++i)
                rows.push_back(setting_row(cx.app(), "Row", std::nullopt, fixed_control("c", 10)));
            return gui::div()
                .p(gui::px(10))
                .child(settings_section(cx.app(), std::move(rows)))
                .into_element();
        });
        // A line is a quad with only a bottom border.
        std::size_t lines = 0;
        for (const auto& p : h.window().scene().primitives) {
            if (const auto* quad = std::get_if<gui::Quad>(&p)) {
                if (quad->border_widths.bottom == 1 && quad->border_widths.top == 0) ++lines;
            }
        }
        EXPECT_EQ(lines, count == 0 ? 0 : count - 1) << count;
    }
}

TEST(ChoiceMenu, ChecksTheCurrentValueAndAnUnknownOneShowsNothing) {
    const std::vector<ChoiceEntry<std::uint64_t>> options{{"Don’t keep", 0}, {"5", 5}, {"10", 10}};
    const auto items = choice_menu<std::uint64_t>(options, 5, &set_recent_limit);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].label, "Don’t keep");
    EXPECT_FALSE(items[0].checked);
    EXPECT_TRUE(items[1].checked);
    EXPECT_EQ(choice_label<std::uint64_t>(options, 10), "10");
    EXPECT_EQ(choice_label<std::uint64_t>(options, 7), "");
    for (const auto& item : choice_menu<std::uint64_t>(options, 7, &set_recent_limit))
        EXPECT_FALSE(item.checked);
}

TEST(ChangeShellSetting, TheCurrentOptionSavesAndRedrawsNothing) {
    testing::SettingsHarness h;
    auto store = h.install_store(testing::settings_with([](ShellSettings& s) { s.recent_limit = 7; }));
    install_app_host(h.app, std::make_shared<testing::EditorLikeHost>());
    h.open();
    // A stored count that is none of the options gives an empty label.
    EXPECT_EQ(h.texts_under("recent-limit"), "");

    // Switching a switch to its own state draws no frame and saves nothing.
    h.app.run_until_idle();
    const auto frames = h.window().frame_count();
    change_shell_setting(h.app, [](ShellSettings& s) { set_show_guides(s, true); });
    h.app.run_until_idle();
    EXPECT_EQ(h.window().frame_count(), frames);
    h.input().click("on-launch");
    h.input().click("on-launch-dropdown-menu-item-0");
    EXPECT_EQ(store->saves(), 0);
    EXPECT_EQ(h.app.global<SettingsGlobal>().store, store);

    h.input().click("recent-limit");
    ASSERT_TRUE(h.input().click("recent-limit-dropdown-menu-item-2"));
    EXPECT_EQ(store->saves(), 1);
    EXPECT_EQ(h.app.global<SettingsGlobal>().store->shell_settings().recent_limit, 10u);
    EXPECT_EQ(h.texts_under("recent-limit"), "10");
}

}  // namespace
}  // namespace shell::settings
