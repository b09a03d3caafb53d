#include "shell/home/start_actions.hpp"

#include <cmath>

#include "gui/elements.hpp"
#include "gui_kit/panels.hpp"
#include "shell/active_guide.hpp"
#include "shell/app_host.hpp"
#include "shell/view_operations.hpp"
#include "texts/home_catalogue.hpp"
#include "ui/components/kbd.hpp"

namespace shell::home::view {
namespace {

gui::Task<void> open_prompt_task(gui::App& app, gui_kit::Answer<gui_kit::OpenPanelResult> answer,
                                 gui::WindowId window) {
    gui_kit::OpenPanelResult result = co_await answer;
    if (!result || !*result || (*result)->empty()) co_return;
    if (app.stopped() || !app.window(window)) co_return;
    const auto host = app_host(app);
    if (const AppContent* content = host->content())
        content->open_documents(std::move(**result), window, app);
}

}  // namespace

void clear_search(StartScreen& screen, gui::App& app) {
    screen.search_input.update(app, [](gui_kit::InputState& input, gui::Context<gui_kit::InputState>& cx) {
        input.set_text({});
        cx.notify();
    });
}

void select_start_page(StartScreen& screen, StartPage page, gui::Context<StartScreen>& cx) {
    clear_search(screen, cx.app());
    if (page != screen.page) *screen.content_scroll = true;
    screen.page = page;
    cx.notify();
}

void start_screen_key_down(StartScreen& screen, const gui::KeyDownEvent& event, gui::Window& window,
                           gui::Context<StartScreen>& cx) {
    if (event.modifiers.control) {
        if (event.key.size() != 1 || event.modifiers.shift) return;
        if (event.key == "f" || event.key == "k") {
            screen.page = StartPage::Home;
            window.focus(screen.search_input.read(cx.app()).focus);
            window.stop_propagation();
            cx.notify();
        } else if (event.key == "o") {
            prompt_open_documents(window.id(), cx.app());
            window.stop_propagation();
        }
        return;
    }
    if (event.key == "tab") {
        if (event.modifiers.shift) {
            window.focus_previous();
        } else {
            window.focus_next();
        }
        window.stop_propagation();
        return;
    }
    if (event.key == "escape" && !event.modifiers.shift) {
        if (!screen.search_input.read(cx.app()).text().empty()) {
            clear_search(screen, cx.app());
            window.stop_propagation();
        } else if (read_pending_global(cx.app())) {
            clear_pending_global(cx.app());
            window.stop_propagation();
        }
    }
}

void prompt_open_documents(gui::WindowId window, gui::App& app) {
    const auto& t = texts::HomeCatalogue::current();
    const gui_kit::OpenPanelOptions options(
        true, false, true, std::string(t.open_label), {}, std::string(t.open_label),
        {"qrld", "idml", "txt", "htm", "html", "rtf", "rtfd", "md", "markdown", "docx", "odt", "webarchive"});
    app.spawn(open_prompt_task(app, gui_kit::prompt_for_paths(app, window, options), window)).detach();
}

void start_screen_drop(std::vector<std::filesystem::path> paths, gui::WindowId window, gui::App& app) {
    open_paths(std::move(paths), window, app);
}

gui::AnyElement record_width(std::shared_ptr<float> measured_width, gui::WeakEntity<StartScreen> screen) {
    auto layer = gui::canvas<int>(
        [measured_width = std::move(measured_width), screen = std::move(screen)](
            gui::Bounds bounds, gui::Window&, gui::App& app) {
            const float width = bounds.size.width;
            const bool moved = std::fabs(width - *measured_width) > 0.5f;
            *measured_width = width;
            // After this frame: the next render lays the grids out for the new width.
            if (moved) {
                app.post([screen](gui::App& app) {
                    update_view(screen, app,
                                [](StartScreen&, gui::Context<StartScreen>& cx) { cx.notify(); });
                });
            }
            return 0;
        },
        [](gui::Bounds, int&, gui::Window&, gui::App&) {});
    return std::make_unique<gui::Canvas<int>>(std::move(layer).absolute().size_full());
}

void open_recent(const std::filesystem::path& path, gui::WindowId window, gui::App& app) {
    const auto host = app_host(app);
    if (const AppContent* content = host->content()) content->open_documents({path}, window, app);
}

void forget_recent(const std::filesystem::path& path, gui::App& app) {
    const auto host = app_host(app);
    if (const AppContent* content = host->content()) content->forget_recent_document(path, app);
    app.refresh_windows();
}

void clear_recent_clicked(gui::App& app) {
    app_host(app)->clear_recent_documents(app);
    app.refresh_windows();
}

std::vector<gui_kit::MenuItem> recent_context_menu(const std::filesystem::path& path,
                                                   const HomeServices& services) {
    const auto& texts = texts::HomeCatalogue::current();
    std::vector<gui_kit::MenuItem> items(3);
    items[0].label = std::string(texts.open_label);
    items[0].on_select = [path](gui::Window& window, gui::App& app) { open_recent(path, window.id(), app); };
    items[1].label = std::string(texts.show_in_finder);
    items[1].on_select = [path, reveal = services.reveal](gui::Window&, gui::App& app) {
        if (reveal) reveal(path, app);
    };
    items[2].label = std::string(texts.remove_from_list);
    items[2].on_select = [path](gui::Window&, gui::App& app) { forget_recent(path, app); };
    return items;
}

ui::components::tooltip::TipTexts recent_row_tooltip(std::string name) {
    const auto& texts = texts::HomeCatalogue::current();
    return {.title = std::move(name),
            .description = std::string(texts.open_label) + " (" + ui::keystroke_symbols("enter") + ")"};
}

}  // namespace shell::home::view
