#include <gtest/gtest.h>

#include <functional>

#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/setters/help_topics.hpp"
#include "quirel_app/editor/setters/launch_settings.hpp"
#include "quirel_app/editor/setters/settings_toggles.hpp"
#include "quirel_app/editor/setters/value_setters.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"

namespace quirel_app::editor::setters {
namespace {

namespace model = layout::model;

TEST(ValueSetters, NumberFieldsConvertAndBoundTheirValues) {
    struct Case {
        const char* field;
        std::function<void(model::Item&, double)> set;
        double value;
        std::function<double(const model::Item&)> read;
        double expected;
    };
    const auto shadow = [](void (*setter)(model::Shadow&, double)) {
        return [setter](model::Item& item, double value) {
            model::Shadow s = item.appearance.shadow.value_or(model::Shadow{});
            setter(s, value);
            item.appearance.shadow = s;
        };
    };
    const auto fade = [](document::FadeSetter setter) {
        return
            [setter](model::Item& item, double value) { document::apply_fade_setter(item, setter, value); };
    };
    const auto opacity = [](const model::Item& i) { return double(i.appearance.shadow->opacity); };
    const auto blur = [](const model::Item& i) { return i.appearance.shadow->blur; };
    const auto start = [](const model::Item& i) { return double(i.appearance.fade->start); };
    const auto angle = [](const model::Item& i) { return i.appearance.fade->angle; };
    const Case cases[] = {
        {"shadow-opacity", shadow(set_shadow_opacity), 150, opacity, 1.5},  // not clamped
        {"shadow-blur", shadow(set_shadow_blur), 4.5, blur, 4.5},
        {"fade-start", fade(document::set_fade_start), 150, start, 1.0},
        {"fade-start", fade(document::set_fade_start), -20, start, 0.0},
        {"fade-angle", fade(document::set_fade_angle), -90, angle, 270},
        {"fade-angle", fade(document::set_fade_angle), 450, angle, 90},
        {"fade-angle", fade(document::set_fade_angle), 720, angle, 0},
    };
    for (const Case& c : cases) {
        model::Item item;
        c.set(item, c.value);
        EXPECT_DOUBLE_EQ(c.read(item), c.expected) << c.field << " " << c.value;
    }
}

TEST(ValueSetters, CharacterTogglesWriteOneModeAndUntickingGivesTheNormalOne) {
    model::CharProps props;
    set_all_caps(props, true);
    EXPECT_EQ(props.caps, model::Caps::AllCaps);
    set_small_caps(props, false);
    EXPECT_EQ(props.caps, model::Caps::Normal) << "unticking small capitals while all capitals was on";
    set_small_caps(props, true);
    EXPECT_EQ(props.caps, model::Caps::SmallCaps);
    set_superscript(props, true);
    set_subscript(props, false);
    EXPECT_EQ(props.position, model::Position::Normal);
    set_strike(props, true);
    EXPECT_EQ(props.strikethrough, true);

    model::ParaProps para;
    set_first_line_indent(para, 12.5);
    set_space_after(para, -3);
    EXPECT_EQ(para.indent_first, 12.5f);
    EXPECT_EQ(para.space_after, -3.0f);
    EXPECT_FALSE(para.space_before);
}

// An editor with a spy in place of the store's save and effects.
struct Settings : testing::EditorFixture {
    int saves = 0;
    shell::SettingsEffects effects{
        .save = [this](const shell::SettingsStore&, gui::App&) { ++saves; },
        .set_language = [](texts::Language) {},
        .apply_appearance = [](std::uint8_t, gui::App&) {},
        .set_interface_mode = [](std::uint8_t, gui::App&) {},
        .reduce_motion = [](gui::App&) {},
        .refresh_windows = [](gui::App&) {},
    };
    shell::Preferences preferences() { return shell::current_settings(h.app); }
};

TEST_F(Settings, TogglingTwiceRestoresTheFlagAndSavesBothTimes) {
    const bool before = preferences().rulers;
    run([&](Editor&, gui::Window&, EditorContext& cx) {
        update_settings(cx, &toggle_flag<&shell::Preferences::rulers>, effects);
    });
    EXPECT_NE(preferences().rulers, before);
    run([&](Editor&, gui::Window&, EditorContext& cx) {
        update_settings(cx, &toggle_flag<&shell::Preferences::rulers>, effects);
    });
    EXPECT_EQ(preferences().rulers, before);
    EXPECT_EQ(saves, 2);
    // The same change again with nothing different saves nothing.
    run([&](Editor&, gui::Window&, EditorContext& cx) {
        update_settings(
            cx, [](shell::Preferences&) {}, effects);
    });
    EXPECT_EQ(saves, 2);
}

TEST_F(Settings, TheToggleCommandsFlipTheSharedPreferences) {
    const shell::Preferences before = preferences();
    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        on_toggle_guides(e, {}, w, cx);
        on_toggle_snap(e, {}, w, cx);
        on_toggle_spelling(e, {}, w, cx);
    });
    const shell::Preferences after = preferences();
    EXPECT_EQ(after.guides, !before.guides);
    EXPECT_EQ(after.snap, !before.snap);
    EXPECT_EQ(after.spelling, !before.spelling);
    EXPECT_EQ(after.rulers, before.rulers);
}

TEST_F(Settings, TheThreadsTopicNeverHidesThreads) {
    for (bool shown : {false, true}) {
        run([&](Editor&, gui::Window&, EditorContext& cx) {
            update_settings(
                cx, [shown](shell::Preferences& p) { p.threads = shown; }, effects);
        });
        run([](Editor& e, gui::Window&, EditorContext& cx) {
            e.tool = Tool{ToolKind::Text};
            e.pen_path = PenPath{};
            help_threads(e, cx);
        });
        EXPECT_TRUE(preferences().threads) << "shown before: " << shown;
        EXPECT_EQ(read().tool, Tool{ToolKind::Selection});
        EXPECT_TRUE(read().tool_chosen);
        EXPECT_FALSE(read().pen_path);
    }
}

TEST_F(Settings, TheFrameToolTopicLeavesTheTextAndTheTabTopicsShowPanels) {
    open();
    tab().caret = TextCaret{.frame = std::nullopt, .story = 30, .anchor = {0, 0}, .head = {0, 1}};
    tab().history().merge_time = doc::MonotonicTime{};
    run([](Editor& e, gui::Window&, EditorContext& cx) {
        e.marked_range = ByteRange{0, 1};
        help_frame_tool(e, cx);
    });
    EXPECT_FALSE(tab().caret);
    EXPECT_FALSE(tab().history().merge_time);
    EXPECT_FALSE(read().marked_range);
    EXPECT_EQ(read().tool, Tool{ToolKind::Frame});

    run([](Editor& e, gui::Window&, EditorContext& cx) {
        e.panels_shown = false;
        help_pages_tab(e, cx);
    });
    EXPECT_TRUE(read().panels_shown);
    EXPECT_EQ(read().inspector_tab, 2);
}

TEST_F(Settings, TheLaunchReadsAndStoresTheShellPart) {
    EXPECT_EQ(launch_shell_settings(h.app), shell::ShellSettings{}) << "nothing installed: the defaults";
    shell::ShellSettings settings;
    settings.recent_limit = 4;
    store_launch_shell_settings(settings, h.app);
    EXPECT_EQ(launch_shell_settings(h.app).recent_limit, 4u);
}

}  // namespace
}  // namespace quirel_app::editor::setters
