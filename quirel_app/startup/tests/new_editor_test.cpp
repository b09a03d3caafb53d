#include <gtest/gtest.h>

#include "gui/termination.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/ai/app_ai_host.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "quirel_app/startup/editor_window.hpp"
#include "quirel_app/startup/launch.hpp"
#include "shell/app_info.hpp"
#include "shell/home/start_screen.hpp"
#include "shell/main_window.hpp"
#include "shell/settings_store.hpp"
#include "shell/shell_actions.hpp"
#include "texts/language.hpp"
#include "ui/appearance.hpp"

namespace quirel_app::startup {
namespace {

using editor::Editor;

struct Calls {
    int menus = 0;
    int refreshes = 0;
    int abouts = 0;
};

// A window manager that only counts what the application asks of it.
struct CountingBackend final : gui::WindowBackend {
    int minimized = 0;
    void set_title(const std::string&) override {}
    void set_minimum_size(gui::Size) override {}
    bool is_fullscreen() const override { return false; }
    void set_fullscreen(bool) override {}
    void minimize() override { ++minimized; }
    void toggle_zoom() override {}
    void start_move(std::optional<gui::Point>) override {}
    void set_cursor(gui::CursorStyle) override {}
    void activate() override {}
    void show_frame(gui::Window&) override {}
};

// An editor window built by the start-up's constructor, with recording services.
struct EditorWindow {
    gui_kit::testing::KitHarness h{
        [](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) { return gui::empty(); }};
    std::shared_ptr<Calls> calls = std::make_shared<Calls>();
    gui::WindowId window = 0;
    gui::Entity<Editor> editor;

    explicit EditorWindow(shell::Preferences preferences = {}, bool ai_session = false) {
        shell::set_app(shell::folvane_app_info());
        ui::install_theme(h.app);
        h.app.set_global(shell::SettingsGlobal{std::make_shared<shell::PreferencesStore>(preferences)});
        if (ai_session) session = ai::install_app_ai_session(h.app);
        auto services = std::make_shared<editor::EditorServices>();
        services->build_app_menus = [c = calls](gui::App&) { ++c->menus; };
        services->canvas_refresh = [c = calls](Editor&, gui::Window&, editor::EditorContext&) {
            ++c->refreshes;
        };
        window = gui_kit::open_window(h.app, {}, [&](gui::Window& w, gui::App& app) {
            EditorWindowOptions options;
            options.services = services;
            options.home_services = shell::home::view::HomeServices{};
            options.desktop_reduces_motion = [] { return false; };
            options.pool = nullptr;
            editor = new_editor(w, app, std::move(options));
            return gui::AnyView(editor);
        });
        h.app.run_until_idle();
    }
    ~EditorWindow() { texts::set_ui_language(texts::Language::English); }
    const Editor& read() { return editor.read(h.app); }
    gui::Window& w() { return *h.app.window(window); }
    shell::ai::InstalledSession session;
};

TEST(StartupEditor, ThePreferencesAreClamped) {
    const std::pair<std::uint16_t, std::uint16_t> sides[] = {{0, 3},     {2, 3},     {3, 3},      {6, 6},
                                                             {100, 100}, {101, 100}, {65535, 100}};
    for (const auto& [stored, used] : sides) {
        shell::Preferences preferences;
        preferences.polygon_sides = stored;
        EditorWindow e(preferences);
        EXPECT_EQ(e.read().polygon_sides, used) << stored;
    }
    const std::pair<std::uint8_t, std::uint8_t> tabs[] = {{0, 0}, {3, 3}, {4, 3}, {255, 3}};
    for (const auto& [stored, used] : tabs) {
        shell::Preferences preferences;
        preferences.panel_tab = stored;
        preferences.star = true;
        EditorWindow e(preferences);
        EXPECT_EQ(e.read().inspector_tab, used) << int(stored);
        EXPECT_TRUE(e.read().polygon_star);
    }
}

TEST(StartupEditor, ItOwnsItsStartScreenAndLearnPanelAndTheFocusGoesToTheScreen) {
    EditorWindow e;
    const Editor& editor = e.read();
    EXPECT_TRUE(editor.tabs.empty());
    EXPECT_FALSE(editor.current_tab);
    EXPECT_EQ(editor.next_session_id, 1u);
    ASSERT_TRUE(editor.start_screen);
    ASSERT_TRUE(editor.learn_panel);
    EXPECT_EQ(editor.start_screen_focus.id(), editor.start_screen.read(e.h.app).focus_handle.id());
    EXPECT_EQ(e.w().focused(), editor.start_screen_focus.id());
    EXPECT_EQ(editor.subscriptions.size(), 3u);  // no AI session
    EXPECT_EQ(EditorWindow({}, true).read().subscriptions.size(), 4u);
}

TEST(StartupEditor, ANewStoreRebuildsTheMenusInItsLanguageAndRefreshesTheCanvas) {
    EditorWindow e;
    const Calls before = *e.calls;
    shell::Preferences german;
    german.language = texts::Language::German;
    shell::apply_settings_change(shell::installed_settings(e.h.app),
                                 std::make_shared<shell::PreferencesStore>(german), e.h.app);
    e.h.app.run_until_idle();
    EXPECT_EQ(e.calls->menus, before.menus + 1);
    EXPECT_EQ(e.calls->refreshes, before.refreshes + 1);
    EXPECT_EQ(texts::current_language(), texts::Language::German);
}

TEST(StartupEditor, TheWindowTurningDarkFollowsAndRefreshes) {
    EditorWindow e;
    const int refreshes = e.calls->refreshes;
    e.w().set_dark_appearance(true);
    e.h.app.run_until_idle();
    EXPECT_TRUE(gui_kit::theme(e.h.app).is_dark());
    EXPECT_EQ(e.calls->refreshes, refreshes + 1);
}

TEST(StartupEditor, ItTicksEveryHalfSecondUntilTheEditorIsGone) {
    EditorWindow e;
    e.editor.update(e.h.app, [&](Editor& editor, editor::EditorContext& cx) {
        editor::open_new_document(editor, doc_format::DocumentState{}, std::nullopt, editor::no_sample, e.w(),
                                  cx);
        // An open typing run, which a tick closes once the merge window has passed.
        editor.current()->history().merge_time = e.h.app.now();
    });
    auto typing_run_open = [&] { return e.read().current()->history().merge_time.has_value(); };
    e.h.clock->advance(std::chrono::milliseconds(500));
    e.h.app.run_until_idle();
    EXPECT_TRUE(typing_run_open());  // the first tick: 500 ms is inside the merge window
    e.h.clock->advance(std::chrono::milliseconds(500));
    e.h.app.run_until_idle();
    EXPECT_FALSE(typing_run_open());

    // Closing the window releases the editor; the tick must not outlive it.
    gui::WeakEntity<Editor> weak = e.editor.downgrade();
    e.editor = {};
    e.h.app.close_window(e.window);
    e.h.app.run_until_idle();
    e.h.clock->advance(std::chrono::milliseconds(1000));
    e.h.app.run_until_idle();
    EXPECT_FALSE(weak.upgrade());
}

TEST(AppListeners, HideActsInTheBubblePhaseOnly) {
    EditorWindow e;
    install_app_listeners(e.h.app);
    CountingBackend backend;
    e.w().set_backend(&backend);
    const shell::Hide hide;
    bool handled = false;
    e.h.app.dispatch_app_action(typeid(shell::Hide), &hide, gui::DispatchPhase::Capture, handled);
    EXPECT_EQ(backend.minimized, 0);
    e.h.app.dispatch_app_action(typeid(shell::Hide), &hide, gui::DispatchPhase::Bubble, handled);
    EXPECT_EQ(backend.minimized, 1);
    e.w().set_backend(nullptr);
}

TEST(AppListeners, QuitGoesThroughTheGuardAfterTheDispatch) {
    EditorWindow e;
    install_app_listeners(e.h.app);
    int asked = 0;
    e.h.app.set_global(gui::TerminationGuard{[&](gui::App&) {
        ++asked;
        return gui::TerminationReply::Cancel;
    }});
    const shell::Quit quit;
    bool handled = false;
    e.h.app.dispatch_app_action(typeid(shell::Quit), &quit, gui::DispatchPhase::Bubble, handled);
    e.h.app.run_until_idle();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(e.h.app.stopped());
}

TEST(AppListeners, ClosingTheMainWindowQuitsAnotherWindowDoesNot) {
    EditorWindow e;
    install_app_listeners(e.h.app);
    e.h.app.set_global(shell::MainWindow{e.window});
    e.h.app.close_window(e.h.window_id);  // the harness's own window
    e.h.app.run_until_idle();
    EXPECT_FALSE(e.h.app.stopped());
    e.h.app.close_window(e.window);
    e.h.app.run_until_idle();
    EXPECT_TRUE(e.h.app.stopped());
}

}  // namespace
}  // namespace quirel_app::startup
