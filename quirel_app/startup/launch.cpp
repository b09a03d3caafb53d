#include "quirel_app/startup/launch.hpp"

#include <algorithm>
#include <memory>
#include <optional>

#include "base/log.hpp"
#include "gui/key_bindings.hpp"
#include "gui_kit/panels.hpp"
#include "gui_kit/root.hpp"
#include "platform/data_dir.hpp"
#include "platform/desktop_settings.hpp"
#include "quirel_app/ai/app_ai_host.hpp"
#include "quirel_app/document/open_dispatch.hpp"
#include "quirel_app/editor/actions/default_key_bindings.hpp"
#include "quirel_app/editor/actions/field_key_bindings.hpp"
#include "quirel_app/editor/saving/host_answers.hpp"
#include "quirel_app/editor/saving/quitting.hpp"
#include "quirel_app/editor/saving/revert.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "quirel_app/editor/tasks/app_loops.hpp"
#include "quirel_app/startup/background_open.hpp"
#include "quirel_app/startup/editor_window.hpp"
#include "quirel_app/startup/worker_caches.hpp"
#include "shell/ai/session.hpp"
#include "shell/app_host.hpp"
#include "shell/app_info.hpp"
#include "shell/main_window.hpp"
#include "shell/reduce_motion.hpp"
#include "shell/settings/settings_window.hpp"
#include "shell/settings_store.hpp"
#include "shell/shell_actions.hpp"
#include "shell/update/install_updates.hpp"
#include "texts/language.hpp"
#include "texts/language_preference.hpp"
#include "ui/appearance.hpp"
#include "ui/color/recent_colors.hpp"
#include "ui/desktop_appearance.hpp"
#include "ui/interface_mode.hpp"
#include "ui/logo/brand_logo.hpp"
#include "ui/toast.hpp"

namespace quirel_app::startup {
namespace {

using editor::Editor;
using editor::EditorContext;

// The quit guard's end of the quit-request channel, set once for the run.
struct QuitRequestCell {
    std::shared_ptr<base::mpsc::Sender<shell::QuitRequest>> sender;
};

template <typename A>
void bind_app_key(std::vector<gui::KeyBinding>& bindings, std::string_view keystrokes) {
    auto binding = gui::bind_key(keystrokes, gui::BoxedAction::of(A{}));
    if (!binding) base::fatal("the application key bindings parse");
    bindings.push_back(std::move(*binding));
}

// Listeners act in the bubble phase only.
template <typename A>
void on_bubble(gui::App& app, std::function<void(gui::App&)> body, std::vector<gui::Subscription>& kept) {
    kept.push_back(app.on_action<A>(gui::DispatchPhase::Bubble,
                                    [body = std::move(body)](const A&, gui::App& a) { body(a); }));
}

void quit_when_main_window_closed(gui::App& app) {
    const auto windows = app.windows();
    if (auto main = shell::main_window(app)) {
        if (std::find(windows.begin(), windows.end(), *main) != windows.end()) return;
    } else if (!windows.empty()) {
        return;
    }
    (void)gui::request_termination(app);
}

ui::color::RecentColors read_recent_slots(gui::App& app) {
    ui::color::RecentColors colors{};
    const shell::RecentColors stored = shell::current_settings(app).recent_colors;
    for (std::size_t i = 0; i < colors.size(); ++i)
        if (const auto& c = stored[i]) colors[i] = ui::color::Rgb24{(*c)[0], (*c)[1], (*c)[2]};
    return colors;
}

void write_recent_slots(gui::App& app, const ui::color::RecentColors& colors) {
    shell::change_preference(app, [&](shell::Preferences& preferences) {
        for (std::size_t i = 0; i < colors.size(); ++i) {
            preferences.recent_colors[i].reset();
            if (const auto& c = colors[i]) preferences.recent_colors[i] = shell::Rgb{c->r, c->g, c->b};
        }
    });
}

// Kept for the run: what the listeners and observers registered here return.
struct AppRegistrations {
    std::vector<gui::Subscription> subscriptions;
    std::shared_ptr<void> signals;
    std::shared_ptr<platform::InstanceServer> instance_server;
    shell::ai::InstalledSession ai_session;
    ui::DesktopAppearanceWatch desktop_appearance;
    std::shared_ptr<void> worker_caches;
};

AppRegistrations& registrations(gui::App& app) {
    if (!app.has_global<std::shared_ptr<AppRegistrations>>())
        app.set_global(std::make_shared<AppRegistrations>());
    return *app.global<std::shared_ptr<AppRegistrations>>();
}

void open_handed_paths(Editor& editor, std::vector<std::filesystem::path> paths, gui::Window& window,
                       EditorContext& cx) {
    for (const auto& path : paths) editor::open_path(editor, path, window, cx);
}

}  // namespace

gui::WindowOptions main_window_options() {
    gui::WindowOptions options;
    options.size = {1400, 880};
    options.minimum_size = gui::Size{960, 600};
    options.title = std::string(shell::app().display_name);
    return options;
}

gui::TerminationReply should_terminate(bool quit_allowed, bool unsaved_work,
                                       base::mpsc::Sender<shell::QuitRequest>* requests) {
    if (quit_allowed || !unsaved_work) return gui::TerminationReply::Now;
    if (requests) (void)requests->try_send(shell::QuitRequest{});
    return gui::TerminationReply::Cancel;
}

std::uint8_t launch_language_byte(std::uint8_t preference) {
    return static_cast<std::uint8_t>(texts::launch_language(preference));
}

void install_app_listeners(gui::App& app) {
    std::vector<gui::KeyBinding> bindings;
    bind_app_key<shell::OpenSettings>(bindings, "cmd-,");
    bind_app_key<shell::CloseDocument>(bindings, "cmd-w");
    bind_app_key<shell::Quit>(bindings, "cmd-q");
    bind_app_key<shell::Minimize>(bindings, "cmd-m");
    bind_app_key<shell::Hide>(bindings, "cmd-h");
    bind_app_key<shell::HideOthers>(bindings, "alt-cmd-h");
    gui::bind_keys(app, std::move(bindings));

    auto& kept = registrations(app).subscriptions;
    // Every quit goes through the guard, after the dispatch that asked for it.
    on_bubble<shell::Quit>(
        app, [](gui::App& a) { a.defer([](gui::App& b) { (void)gui::request_termination(b); }); }, kept);
    on_bubble<shell::OpenSettings>(app, shell::open_settings_window, kept);
    on_bubble<shell::Hide>(app, gui::hide_application, kept);
    on_bubble<shell::HideOthers>(app, gui::hide_other_applications, kept);
    on_bubble<shell::ShowAll>(app, gui::show_all_applications, kept);
    kept.push_back(app.on_window_closed([](gui::App& a, gui::WindowId) { quit_when_main_window_closed(a); }));
}

std::optional<std::string> missing_services_warning(const editor::EditorServices& services) {
    const auto missing = editor::missing_services(services);
    if (missing.empty()) return std::nullopt;
    std::string line = "editor services not installed:";
    for (const std::string_view name : missing) {
        line += line.back() == ':' ? " " : ", ";
        line += name;
    }
    return line;
}

void on_launched(shell::LaunchState state, gui::App& app) {
    std::optional<shell::AppStateFiles> files = state.loader.join();
    if (!files) {
        base::log(base::LogLevel::Error, "shell::run", "startup failed");
        app.quit();
        return;
    }
    auto& kept = registrations(app);
    kept.instance_server = std::move(state.instance_server);
    kept.worker_caches = give_back_idle_worker_caches();
    shell::install_app_host(app, std::make_shared<editor::QuirelAppHost>());
    app.set_global(
        QuitRequestCell{std::make_shared<base::mpsc::Sender<shell::QuitRequest>>(state.quit_sender)});
    app.set_global(gui::TerminationGuard{[](gui::App& a) {
        auto& cell = a.global<QuitRequestCell>();
        return should_terminate(shell::quit_allowed(), editor::has_unsaved_work(a), cell.sender.get());
    }});
    kept.signals = gui::watch_termination_signals(app);
    editor::tasks::quit_request_task(app, std::move(state.quit_receiver));

    gui_kit::init(app);
    // The file panels begin where the last one was left, at this start too.
    if (auto data = platform::data_dir())
        gui_kit::set_panel_backend(app, std::make_shared<gui_kit::DrawnPanels>(*data / "last-folder.txt"));
    ui::install_toast_layer(app);
    ui::logo::set_logo_svg(shell::app().logo_svg);
    app.set_global(ui::color::RecentColorsHook{read_recent_slots, write_recent_slots});
    const shell::Preferences& preferences = files->preferences;
    texts::set_ui_language(
        static_cast<texts::Language>(launch_language_byte(shell::language_byte(preferences.language))));
    ui::set_interface_mode(preferences.advanced ? 1 : 0, app);
    app.set_global(shell::SettingsGlobal{std::make_shared<shell::PreferencesStore>(preferences)});
    ui::install_theme(app);
    // Read before the appearance is applied, since following the desktop reads its word.
    kept.desktop_appearance = ui::watch_desktop_appearance(app, platform::read_desktop_settings().dark);
    ui::apply_appearance(static_cast<std::uint8_t>(preferences.appearance), app);
    if (const shell::AppContent* content = shell::app_host(app)->content();
        content && content->offers_motion_and_mode_settings())
        shell::system_reduce_motion(app);
    install_app_listeners(app);
    shell::update::install_updates(app);

    start_app(StartupState{std::move(files->recent), std::move(state.documents), preferences,
                           std::move(state.opened_paths)},
              app);
}

void start_app(StartupState state, gui::App& app) {
    auto bindings = editor::default_key_bindings();
    auto field_bindings = editor::field_key_bindings(bindings);
    gui::bind_keys(app, std::move(bindings));
    gui::bind_keys(app, std::move(field_bindings));
    auto& kept = registrations(app);
    kept.ai_session = ai::install_app_ai_session(app);
    on_bubble<shell::ToggleAiConnect>(
        app, [](gui::App& a) { shell::ai::set_ai_connect(!shell::ai::ai_connect_is_on(a), a); },
        kept.subscriptions);
    on_bubble<shell::AiConnectSettings>(
        app,
        [](gui::App& a) {
            shell::open_settings_page(
                a, shell::settings::SettingsPage::of(shell::settings::SettingsPage::Kind::AiConnect));
        },
        kept.subscriptions);

    auto services = app_editor_services();
    // An empty slot leaves its commands doing nothing; the log says which.
    if (auto warning = missing_services_warning(*services))
        base::log(base::LogLevel::Warn, "quirel_app::startup", *warning);
    if (services->build_app_menus) services->build_app_menus(app);

    doc::GatheredWork gathered;
    if (auto data = platform::data_dir()) {
        const auto recovery = *data / "recovery";
        gathered = doc::scan_recovery_folder(recovery);
        (void)doc::install_recovery_folder(doc::claim_session_folder(recovery));
    }

    std::optional<gui::Entity<Editor>> made;
    const auto window =
        gui_kit::open_platform_window(app, main_window_options(), [&](gui::Window& w, gui::App& a) {
            EditorWindowOptions options;
            options.recent_files = state.recent;
            options.services = services;
            made = new_editor(w, a, std::move(options));
            return gui::AnyView(*made);
        });
    if (!window || !made) {
        app.quit();
        return;
    }
    const auto weak = made->downgrade();
    app.set_global(shell::MainWindow{*window});
    app.set_global(editor::ActiveEditor{weak});
    kept.subscriptions.push_back(app.on_quit([](gui::App& a) {
        // An editor lent out to the update that quits cannot be lent again; the quit flow kept its work.
        if (auto active = editor::active_editor(a); active && !a.is_being_updated(active->id())) {
            active->update(a,
                           [&](Editor& e, EditorContext&) { (void)editor::keep_unsaved_work(e, a.now()); });
        }
    }));
    // Held until the answer: another instance started meanwhile must not offer the same work.
    auto locks = std::make_shared<std::vector<doc::SessionLock>>(std::move(gathered.locks));
    // Read away from the main thread, so the window draws from the start; the recovery question follows.
    open_files_in_background(
        app, *window, weak, std::move(state.documents),
        [](const std::filesystem::path& path, layout::compose::LayoutContext& context) {
            return document::open_file_dispatch(path, &context);
        },
        [entries = std::move(gathered.entries)](Editor& e, gui::Window& w, EditorContext& cx) mutable {
            editor::open_startup_documents(e, {}, std::move(entries), w, cx);
        });
    kept.subscriptions.push_back(app.on_quit([locks](gui::App&) { locks->clear(); }));
    editor::tasks::open_requests_task<Editor>(app, *window, weak, std::move(state.opened_paths),
                                              open_handed_paths);
    if (gui::Window* main = app.window(*window)) main->activate();
}

}  // namespace quirel_app::startup
