#include "quirel_app/ai/test_app.hpp"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include "gui/div.hpp"
#include "gui/headless.hpp"
#include "gui_kit/icons.hpp"
#include "gui_kit/panels.hpp"
#include "gui_kit/root.hpp"
#include "layout/samples/sample_document.hpp"
#include "quirel_app/ai/app_ai_host.hpp"
#include "quirel_app/document/open_dispatch.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/saving/saving.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "quirel_app/editor/tasks/layout_slices.hpp"
#include "shell/ai/session.hpp"
#include "shell/app_info.hpp"
#include "shell/main_window.hpp"

namespace quirel_app::ai {

namespace {

// The lines of standard input, read on a thread of their own.
class InputLines {
  public:
    InputLines()
        : reader_([this] {
              std::string line;
              while (std::getline(std::cin, line)) {
                  std::lock_guard lock(mutex_);
                  lines_.push_back(line);
              }
              closed_ = true;
          }) {}
    ~InputLines() { reader_.detach(); }

    std::optional<std::string> next() {
        std::lock_guard lock(mutex_);
        if (lines_.empty()) return std::nullopt;
        std::string line = std::move(lines_.front());
        lines_.pop_front();
        return line;
    }
    bool closed() const { return closed_; }

  private:
    std::mutex mutex_;
    std::deque<std::string> lines_;
    std::atomic<bool> closed_ = false;
    std::thread reader_;
};

// The window's page: the dialogs are drawn above it.
struct BlankPage {
    gui::AnyElement render(gui::Window&, gui::Context<BlankPage>&) {
        return gui::div().size_full().into_element();
    }
};

void say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// "dialog TITLE | ID ...": the first text drawn in the dialog layer and the ids of its buttons.
std::string dialog_line(const gui::Window& window) {
    std::string title;
    std::string buttons;
    for (const gui::FrameNode& node : window.frame_record().nodes) {
        if (title.empty() && !node.text.empty()) title = node.text;
        if (node.role == gui::Role::Button && !node.id.empty()) buttons += " " + node.id;
    }
    return "dialog " + title + " |" + buttons;
}

std::optional<gui_kit::DialogId> top_dialog(gui::App& app, gui::WindowId window) {
    const auto root = gui_kit::root_of(app, window);
    if (!root || root->read(app).dialogs().empty()) return std::nullopt;
    return root->read(app).dialogs().back().id;
}

bool is_open(gui::App& app, gui::WindowId window, gui_kit::DialogId id) {
    const auto root = gui_kit::root_of(app, window);
    if (!root) return false;
    const auto& dialogs = root->read(app).dialogs();
    return std::any_of(dialogs.begin(), dialogs.end(), [id](const auto& dialog) { return dialog.id == id; });
}

}  // namespace

int run_ai_test_app(const std::filesystem::path& file) {
    shell::set_app(shell::folvane_app_info());
    gui::AppOptions options;
    options.assets = std::make_shared<gui_kit::KitAssets>();
    gui::App app(options);
    gui_kit::init(app);
    auto panels = std::make_shared<gui_kit::ScriptedPanels>();
    gui_kit::set_panel_backend(app, panels);
    gui::WindowOptions window_options;
    window_options.size = {1000, 760};
    auto page = app.new_entity<BlankPage>([](gui::Context<BlankPage>&) { return BlankPage{}; });
    const gui::WindowId window = gui_kit::open_window(
        app, window_options, [page](gui::Window&, gui::App&) { return gui::AnyView(page); });
    app.set_global(shell::MainWindow{window});

    auto services = std::make_shared<editor::EditorServices>();
    services->open_file_dispatch = [](const std::filesystem::path& path, gui::App&) {
        return document::open_file_dispatch(path);
    };
    services->open_error_text = [](const doc::OpenErrorKind& error) { return error.message(); };
    // As in the application's window: an edit's layout past the pages in view is finished between events.
    editor::tasks::install_layout_slices(*services);
    auto editor = editor::new_editor(app, window, {{}, {}, services, nullptr});

    std::optional<std::uint32_t> serial;
    const bool saved_first = !std::filesystem::exists(file);
    auto created = std::make_shared<bool>(false);
    (void)app.update_window(window, [&](gui::Window& w, gui::App& in) {
        editor.update(in, [&](editor::Editor& e, editor::EditorContext& cx) {
            if (saved_first) {
                const auto at = std::find(layout::samples::sample_ids.begin(),
                                          layout::samples::sample_ids.end(), "newsletter") -
                                layout::samples::sample_ids.begin();
                editor::open_new_document(
                    e, layout::samples::build_sample_document(static_cast<std::size_t>(at)),
                    file.stem().string(), editor::no_sample, w, cx);
                editor::save_to_path(
                    e, e.current()->serial(), file, false,
                    [created](editor::Editor&, gui::Window&, editor::EditorContext&) { *created = true; }, w,
                    cx);
            } else {
                editor::open_path(e, file, w, cx);
            }
            if (e.current()) serial = e.current()->serial();
        });
    });
    if (!serial) {
        std::fprintf(stderr, "%s could not be opened\n", file.c_str());
        return 1;
    }
    // A new copy is written before anyone may ask for it.
    for (int i = 0; saved_first && !*created && i < 30000; ++i) {
        app.run_until_idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (saved_first && !*created) {
        std::fprintf(stderr, "%s could not be written\n", file.c_str());
        return 1;
    }
    auto session = install_app_ai_session(app);
    shell::ai::set_ai_connect(true, app);
    app.run_until_idle();
    if (!shell::ai::ai_connect_is_on(app)) {
        std::fputs("AI Connect did not start\n", stderr);
        return 1;
    }
    say("ready");

    InputLines input;
    // Followed by identity, not by count: a dialog can close and the next open within one pass.
    // Ids only grow, so a dialog above the last one announced is a new one.
    std::optional<gui_kit::DialogId> shown;
    std::optional<gui_kit::DialogId> announced;
    while (!input.closed()) {
        app.run_until_idle();
        if (shown && !is_open(app, window, *shown)) say("closed");
        const std::optional<gui_kit::DialogId> top = top_dialog(app, window);
        if (top && (!announced || *top > *announced)) {
            app.window(window)->refresh();
            app.run_until_idle();
            say(dialog_line(*app.window(window)));
            announced = top;
        }
        shown = top;
        while (auto line = input.next()) {
            if (line->starts_with("click ")) {
                const std::string id = line->substr(6);
                say((gui::headless::InputDriver(app, window).click(id) ? "clicked " : "no element ") + id);
            } else if (line->starts_with("panel")) {
                const std::string path = line->size() > 6 ? line->substr(6) : std::string();
                panels->script_save(
                    gui_kit::SavePanelResult(path.empty() ? std::optional<std::filesystem::path>()
                                                          : std::optional<std::filesystem::path>(path)));
            } else if (*line == "save") {
                (void)app.update_window(window, [&](gui::Window& w, gui::App& in) {
                    editor.update(in, [&](editor::Editor& e, editor::EditorContext& cx) {
                        if (e.current())
                            editor::save_document(
                                e, e.current()->serial(), false,
                                [](editor::Editor&, gui::Window&, editor::EditorContext&) { say("saved"); },
                                w, cx);
                    });
                });
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    shell::ai::set_ai_connect(false, app);
    app.run_until_idle();
    return 0;
}

}  // namespace quirel_app::ai
