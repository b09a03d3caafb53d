#include "gui_kit/panels.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <system_error>

#include "base/durable_file.hpp"
#include "base/own_file.hpp"
#include "gui/div.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/input_state.hpp"
#include "gui_kit/name_order.hpp"
#include "gui_kit/root.hpp"
#include "gui_kit/rows_in_view.hpp"
#include "gui_kit/scroll_view.hpp"
#include "gui_kit/style.hpp"
#include "gui_kit/text_input.hpp"
#include "gui_kit/theme.hpp"
#include "gui_kit/toggles.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/ui_common_catalogue.hpp"

namespace gui_kit {

namespace {

struct Backend {
    std::shared_ptr<PanelBackend> backend;
};

const texts::UiCommonCatalogue& common_texts() {
    return texts::texts_of<texts::UiCommonCatalogue>(texts::current_language());
}

std::filesystem::path home_folder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    return "/";
}

// The home folder, or where it would be when it is missing (HOME=/nonexistent): the nearest folder
// above it that is there, so the first panel lists a folder rather than an error.
std::filesystem::path existing_home_folder() {
    std::filesystem::path folder = home_folder();
    std::error_code error;
    while (!std::filesystem::is_directory(folder, error) && folder.has_relative_path())
        folder = folder.parent_path();
    return folder.is_absolute() ? folder : std::filesystem::path("/");
}

// Where the last confirmed file panel was, for the next panel that names no folder of its own, and
// the file that keeps it for the next start.
struct LastPanelFolder {
    std::filesystem::path folder;
    std::optional<std::filesystem::path> file;
};

// The file's first line, when shorter than 4,096 bytes. Not waited on when a pipe, nor read through a
// link another user left at the name.
std::filesystem::path kept_folder(const std::filesystem::path& file) {
    constexpr std::size_t longest_line = 4095;
    auto opened = base::open_own_file(file);
    if (!opened) return {};
    auto bytes = opened->read_all<char>(longest_line + 1);
    if (!bytes) return {};
    const std::string_view text(bytes->data(), bytes->size());
    const std::string_view line = text.substr(0, text.find('\n'));
    if (line.size() > longest_line) return {};
    return std::string(line);
}

// The folder kept at the last run, read once, when a panel is first shown.
void load_last_folder(gui::App& app, const std::optional<std::filesystem::path>& file) {
    if (app.has_global<LastPanelFolder>()) return;
    LastPanelFolder last{{}, file};
    if (file) last.folder = kept_folder(*file);
    app.set_global(std::move(last));
}

std::filesystem::path starting_folder(gui::App& app, const std::filesystem::path& asked) {
    if (!asked.empty()) return asked;
    if (app.has_global<LastPanelFolder>()) {
        std::error_code error;
        const auto& last = app.global<LastPanelFolder>().folder;
        if (std::filesystem::is_directory(last, error)) return last;
    }
    return existing_home_folder();
}

// A typed folder: "~" is the home folder, a relative path is read from the folder shown.
std::filesystem::path typed_path(std::string_view typed, const std::filesystem::path& shown) {
    std::string text(typed);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    if (text == "~" || text.starts_with("~/"))
        return home_folder() / text.substr(std::min<std::size_t>(2, text.size()));
    const std::filesystem::path path(text);
    return path.is_absolute() ? path : shown / path;
}

// One folder's entries, folders first, each group by name as people read it; the error when the folder cannot
// be read.
std::expected<std::vector<std::filesystem::directory_entry>, std::error_code> list_folder(
    const std::filesystem::path& folder) {
    std::vector<std::filesystem::directory_entry> entries;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) return std::unexpected(error);
    for (std::filesystem::directory_iterator end; !error && it != end; it.increment(error)) {
        if (it->path().filename().string().starts_with(".")) continue;
        entries.push_back(*it);
        if (entries.size() >= 5000) break;
    }
    const NameOrder listed_before;
    std::sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) {
        std::error_code e;
        const bool da = a.is_directory(e), db = b.is_directory(e);
        if (da != db) return da;
        return listed_before(a.path().filename().string(), b.path().filename().string());
    });
    return entries;
}

// The state of one drawn file panel, shared by its dialog's closures.
struct FilePanel {
    gui::WindowId window = 0;
    DialogId dialog = 0;
    bool saving = false;
    OpenPanelOptions open;
    SavePanelOptions save;
    std::filesystem::path folder;
    std::vector<std::filesystem::directory_entry> entries;
    bool all_files = false;  // the files of other kinds are listed too
    std::vector<std::filesystem::path> chosen;
    std::optional<gui::Entity<InputState>> name;
    // The folder shown, as a field to type or paste another into.
    std::optional<gui::Entity<InputState>> path;
    gui::FocusHandle focus;
    std::vector<gui::Subscription> enter_presses;
    std::shared_ptr<Responder<OpenPanelResult>> open_responder;
    std::shared_ptr<Responder<SavePanelResult>> save_responder;
    std::optional<std::filesystem::path> confirming;
    // Why the last typing or the folder shown came to nothing; empty when all is well.
    std::string notice;
    std::shared_ptr<SeenRows> seen = std::make_shared<SeenRows>();

    std::size_t entered = 0;  // folders entered, so that each is listed from its top

    void enter(std::filesystem::path to, gui::App& app) {
        folder = std::move(to);
        ++entered;
        seen = std::make_shared<SeenRows>();
        auto listed = list_folder(folder);
        entries = listed ? std::move(*listed) : std::vector<std::filesystem::directory_entry>{};
        notice = listed ? std::string()
                        : texts::fill_placeholders(common_texts().panel_folder_unreadable,
                                                   {{"reason", listed.error().message()}});
        chosen.clear();
        if (path) {
            path->update(app, [&](InputState& s, auto& cx) {
                s.set_text(folder.string());
                cx.notify();
            });
        }
    }
};

void remember_folder(gui::App& app, const std::filesystem::path& folder) {
    std::optional<std::filesystem::path> file;
    if (app.has_global<LastPanelFolder>()) file = app.global<LastPanelFolder>().file;
    const bool changed = !app.has_global<LastPanelFolder>() || app.global<LastPanelFolder>().folder != folder;
    app.set_global(LastPanelFolder{folder, file});
    // A folder name with a line break would not read back as one line.
    if (file && changed && folder.string().find('\n') == std::string::npos)
        (void)base::replace_file(*file, folder.string() + "\n", 0600);
}

// The kinds a panel lists unless all files are asked for.
std::vector<std::string> listed_kinds(const FilePanel& panel) {
    if (!panel.saving) return panel.open.kinds;
    if (panel.save.extension.empty()) return {};
    return {panel.save.extension};
}

// What a save panel's name field names now, a name or a path read from the folder shown, before
// the extension rule; none while the field is empty.
std::optional<std::filesystem::path> typed_name(const FilePanel& panel, gui::App& app) {
    if (!panel.name) return std::nullopt;
    const std::string name = panel.name->read(app).text();
    if (name.empty()) return std::nullopt;
    return typed_path(name, panel.folder);
}

// The file a save panel's name field names now; none while the field is empty.
std::optional<std::filesystem::path> named_path(const FilePanel& panel, gui::App& app) {
    auto typed = typed_name(panel, app);
    if (!typed) return std::nullopt;
    return with_extension(std::move(*typed), panel.save.extension);
}

void set_name(FilePanel& panel, const std::string& name, gui::App& app) {
    if (!panel.name) return;
    panel.name->update(app, [&](InputState& s, auto& cx) {
        s.set_text(name);
        cx.notify();
    });
}

// A folder as the panel shows it: "…/Sub/.." ends in a separator, which is not the folder's own name.
std::filesystem::path shown_folder(const std::filesystem::path& folder) {
    auto shown = folder.lexically_normal();
    if (!shown.has_filename() && shown.has_parent_path() && shown != shown.root_path())
        shown = shown.parent_path();
    return shown;
}

void finish(const std::shared_ptr<FilePanel>& panel, gui::Window& window, gui::App& app, bool confirmed) {
    if (panel->saving) {
        std::optional<std::filesystem::path> path;
        std::error_code error;
        if (confirmed) {
            // A folder typed as the name is entered, as in the path field.
            if (auto typed = typed_name(*panel, app); typed && std::filesystem::is_directory(*typed, error)) {
                panel->enter(shown_folder(*typed), app);
                set_name(*panel, panel->save.suggested_name, app);
                window.refresh();
                return;
            }
            path = named_path(*panel, app);
            if (!path) return;
            // The write would fail after the panel is gone; the user can still choose another name here.
            if (!std::filesystem::is_directory(path->parent_path(), error)) {
                panel->notice = texts::fill_placeholders(common_texts().panel_no_such_folder,
                                                         {{"folder", path->parent_path().string()}});
                window.refresh();
                return;
            }
        }
        if (path && panel->confirming != path && std::filesystem::exists(*path, error)) {
            // An existing file is replaced only once the user said so.
            panel->confirming = path;
            window.refresh();
            return;
        }
        if (path) remember_folder(app, path->parent_path());
        panel->save_responder->answer(SavePanelResult(path));
    } else {
        std::optional<std::vector<std::filesystem::path>> paths;
        if (confirmed) {
            paths = panel->chosen;
            if (paths->empty() && panel->open.directories) paths->push_back(panel->folder);
            if (paths->empty()) return;
            remember_folder(app, panel->folder);
        }
        panel->open_responder->answer(OpenPanelResult(std::move(paths)));
    }
    close_dialog(window, app, panel->dialog);
}

// Enter is the confirm button, except on the question before a file is replaced: that takes a click.
// Once another name is typed the question is about a file no longer named, and Enter confirms again.
void confirm(const std::shared_ptr<FilePanel>& panel, gui::Window& window, gui::App& app) {
    if (panel->confirming && panel->confirming == named_path(*panel, app)) return;
    finish(panel, window, app, true);
}

// Enter in the path field: a folder is entered; a file an open panel may choose is chosen, and a
// file a save panel is to write is named, and the panel confirms as its own Enter would.
void go_to_typed_path(const std::shared_ptr<FilePanel>& panel, gui::Window& window, gui::App& app) {
    const auto target = typed_path(panel->path->read(app).text(), panel->folder);
    std::error_code error;
    if (std::filesystem::is_directory(target, error)) {
        panel->enter(shown_folder(target), app);
    } else if (panel->saving && target.has_filename()) {
        // Into a folder that is not there the whole path stays as the name, which the confirm refuses.
        const bool into_folder = std::filesystem::is_directory(target.parent_path(), error);
        if (into_folder) panel->enter(shown_folder(target.parent_path()), app);
        set_name(*panel, into_folder ? target.filename().string() : target.string(), app);
        return confirm(panel, window, app);
    } else if (!panel->saving && panel->open.files && std::filesystem::is_regular_file(target, error)) {
        panel->enter(target.parent_path(), app);
        panel->chosen = {target};
        return finish(panel, window, app, true);
    } else if (!std::filesystem::exists(target, error)) {
        panel->notice =
            texts::fill_placeholders(common_texts().panel_nothing_at_path, {{"path", target.string()}});
    }
    window.refresh();
}

// Enter pressed in one of the panel's fields runs `then` once the key's dispatch is over.
gui::Subscription on_enter_pressed(gui::App& app, const gui::Entity<InputState>& field,
                                   std::weak_ptr<FilePanel> weak,
                                   void (*then)(const std::shared_ptr<FilePanel>&, gui::Window&, gui::App&)) {
    return app.subscribe_event(field.id(), typeid(InputEvent), [weak, then](gui::App& app, const void* raw) {
        if (static_cast<const InputEvent*>(raw)->kind != InputEvent::Kind::PressEnter) return true;
        app.defer([weak, then](gui::App& app) {
            auto panel = weak.lock();
            if (!panel) return;
            if (gui::Window* window = app.window(panel->window)) then(panel, *window, app);
        });
        return true;
    });
}

// A click on a listed entry: a folder opens on a double click; a file is named for saving, or chosen
// for opening, and a double click confirms.
void click_entry(const std::shared_ptr<FilePanel>& panel, const std::filesystem::path& path, bool directory,
                 bool choosable, const gui::ClickEvent& e, gui::Window& w, gui::App& app) {
    const bool twice = e.click_count >= 2;
    // Enter after a click confirms, whichever row took the click.
    w.focus(panel->saving && panel->name ? panel->name->read(app).focus : panel->focus);
    panel->notice.clear();
    if (directory && twice) {
        panel->enter(path, app);
    } else if (panel->saving && !directory) {
        set_name(*panel, path.filename().string(), app);
        if (twice) return finish(panel, w, app, true);
    } else if (choosable) {
        auto& chosen = panel->chosen;
        auto it = std::find(chosen.begin(), chosen.end(), path);
        if (twice) {
            // A double click opens what it was made on, alone.
            chosen = {path};
            return finish(panel, w, app, true);
        }
        if (it != chosen.end()) {
            chosen.erase(it);
        } else {
            if (!panel->open.multiple) chosen.clear();
            chosen.push_back(path);
        }
    }
    w.refresh();
}

constexpr float entry_height = 24;
constexpr float entries_height = 240;

// One listed entry, its number counted among the entries shown.
gui::AnyElement entry_row(const std::shared_ptr<FilePanel>& panel,
                          const std::filesystem::directory_entry& entry, std::size_t number, gui::App& app) {
    const auto& path = entry.path();
    std::error_code error;
    const bool directory = entry.is_directory(error);
    const bool chosen = std::find(panel->chosen.begin(), panel->chosen.end(), path) != panel->chosen.end();
    const bool choosable =
        directory ? panel->open.directories && !panel->saving : panel->open.files || panel->saving;
    auto row = gui::div()
                   .id(gui::ElementId("panel-entry-" + std::to_string(number)))
                   .role(gui::Role::ListItem)
                   .label(path.filename().string())
                   .selected(chosen)
                   .flex_row()
                   .items_center()
                   .gap(gui::px(6))
                   .h(gui::px(entry_height))
                   .flex_none()
                   .p_x(gui::px(8))
                   .cursor_pointer()
                   .hover(gui::style().bg(theme_color(app, "accent.background")))
                   .child(icon(directory ? "icons/folder.svg" : "icons/file.svg", 14))
                   // A long name keeps to its row, cut short, rather than running over the next.
                   .child(one_line_fill().child_text(path.filename().string()))
                   .on_click([panel, path, directory, choosable](const gui::ClickEvent& e, gui::Window& w,
                                                                 gui::App& app) {
                       click_entry(panel, path, directory, choosable, e, w, app);
                   });
    if (chosen) std::move(row).bg(theme_color(app, "selection.background"));
    return std::move(row).into_element();
}

// The folder's entries of the kinds shown, the chosen ones lit. A home folder of thousands of files
// builds only the rows in view; the others keep their room.
gui::AnyElement entry_list(const std::shared_ptr<FilePanel>& panel, gui::App& app,
                           const std::vector<std::string>& kinds) {
    std::vector<const std::filesystem::directory_entry*> shown;
    for (const auto& entry : panel->entries) {
        std::error_code error;
        if (entry.is_directory(error) || panel->all_files || of_kinds(entry.path(), kinds))
            shown.push_back(&entry);
    }
    const auto in_view = static_cast<std::size_t>(std::ceil(entries_height / entry_height)) + 1;
    const RowRange range = rows_in_view(shown.size(), entry_height, *panel->seen, {0, in_view});
    const auto spacer = [](std::size_t rows) {
        return gui::div().h(gui::px(static_cast<float>(rows) * entry_height)).flex_none();
    };
    auto rows = gui::div().relative().flex_col().flex_none().child(
        rows_watcher(panel->seen, shown.size(), entry_height, range));
    if (range.first > 0) std::move(rows).child(spacer(range.first));
    for (std::size_t i = range.first; i < range.last; ++i)
        std::move(rows).child(entry_row(panel, *shown[i], i, app));
    if (range.last < shown.size()) std::move(rows).child(spacer(shown.size() - range.last));
    // The scroll position is kept by the element's id path: the parent's id names the folder entered,
    // so the next folder does not open where this one was scrolled to.
    const std::string listing = "panel-listing-" + std::to_string(panel->entered);
    return gui::div()
        .id(gui::ElementId(listing))
        .flex_col()
        .border(1)
        .border_color(theme_color(app, "border"))
        .rounded(6)
        .overflow_hidden()
        .child(ScrollView("panel-entries", entries_height - 2).child(std::move(rows)))
        .into_element();
}

// Show all files, Cancel and the confirm button.
gui::AnyElement panel_buttons(const std::shared_ptr<FilePanel>& panel, bool has_kinds) {
    const auto& words = common_texts();
    auto buttons = gui::div().flex_row().items_center().gap(gui::px(8));
    if (has_kinds)
        std::move(buttons).child(checkbox("panel-all-files", panel->all_files,
                                          std::string(words.show_all_files),
                                          [panel](bool on, gui::Window& w, gui::App&) {
                                              panel->all_files = on;
                                              w.refresh();
                                          }));
    return std::move(buttons)
        .child(gui::div().grow())
        .child(button("panel-cancel")
                   .label(std::string(words.cancel))
                   .on_click([panel](gui::Window& w, gui::App& app) {
                       if (panel->confirming) {
                           panel->confirming.reset();
                           w.refresh();
                           return;
                       }
                       finish(panel, w, app, false);
                   }))
        .child(button("panel-ok")
                   // An open panel's prompt is the caller's word for its confirm button ("Open").
                   .label(panel->open.prompt && !panel->saving ? *panel->open.prompt : std::string(words.ok))
                   .style(panel->confirming ? ButtonStyle::Danger : ButtonStyle::Primary)
                   .on_click([panel](gui::Window& w, gui::App& app) { finish(panel, w, app, true); }))
        .into_element();
}

// A line the user has to read before going on: why the typing came to nothing, or the question
// before a file is replaced.
gui::AnyElement warning_line(gui::App& app, const char* id, const std::string& text) {
    return gui::div()
        .id(id)
        .flex_row()
        .items_center()
        .gap(gui::px(8))
        .text_color(theme_color(app, "foreground"))
        .child(icon("icons/triangle-alert.svg", 16))
        .child(gui::div().grow().min_w(gui::px(0)).child_text(text))
        .into_element();
}

gui::AnyElement panel_content(const std::shared_ptr<FilePanel>& panel, gui::Window&, gui::App& app) {
    auto column = gui::div()
                      .flex_col()
                      .gap(gui::px(8))
                      .p(gui::px(16))
                      .track_focus(panel->focus)
                      .on_key_down([panel](const gui::KeyDownEvent& e, gui::Window& w, gui::App& app) {
                          if (e.key != "enter" || e.modifiers.any()) return;
                          w.stop_propagation();
                          confirm(panel, w, app);
                      });
    // Typing with the list's focus (after a click on a row) names a file or a path in the field.
    std::move(column).child(typing_goes_into(panel->focus, panel->window, app,
                                             panel->saving && panel->name ? *panel->name : *panel->path));
    const std::string& title = panel->saving ? panel->save.title : panel->open.title;
    if (!title.empty())
        std::move(column).child(gui::div()
                                    .id("panel-title")
                                    .role(gui::Role::Heading)
                                    .font_weight(600)
                                    .text_size(gui::px(14))
                                    .child_text(title));
    const std::vector<std::string> kinds = listed_kinds(*panel);
    std::move(column).child(
        gui::div()
            .flex_row()
            .items_center()
            .gap(gui::px(8))
            .child(icon_button("panel-up", "icons/arrow-up.svg", panel->folder.parent_path().string())
                       .on_click([panel](gui::Window& w, gui::App& app) {
                           panel->enter(panel->folder.parent_path(), app);
                           w.refresh();
                       }))
            .child(
                gui::div().grow().min_w(gui::px(0)).flex_col().child(TextInput("panel-path", *panel->path))));
    std::move(column).child(entry_list(panel, app, kinds));
    if (panel->saving && panel->name)
        std::move(column).child(TextInput("panel-name", *panel->name).into_element());
    if (!panel->notice.empty()) std::move(column).child(warning_line(app, "panel-notice", panel->notice));
    if (panel->confirming) {
        std::move(column).child(warning_line(app, "panel-replace",
                                             panel->save.replace_question.empty()
                                                 ? panel->confirming->filename().string()
                                                 : panel->save.replace_question));
    }
    std::move(column).child(panel_buttons(panel, !kinds.empty()));
    return std::move(column).into_element();
}

void show_file_panel(gui::App& app, const std::shared_ptr<FilePanel>& panel) {
    gui::Window* window = app.window(panel->window);
    if (!window || !root_of(app, panel->window)) {
        if (panel->open_responder)
            panel->open_responder->answer(std::unexpected(PanelError{PanelError::Kind::WindowClosed}));
        if (panel->save_responder)
            panel->save_responder->answer(std::unexpected(PanelError{PanelError::Kind::WindowClosed}));
        return;
    }
    DialogOptions options;
    options.width = 560;
    options.content = [panel](gui::Window& w, gui::App& app) { return panel_content(panel, w, app); };
    // Escape or the window going away is a cancel.
    options.on_close = [panel](gui::App&) {
        if (panel->open_responder) panel->open_responder->answer(OpenPanelResult(std::nullopt));
        if (panel->save_responder) panel->save_responder->answer(SavePanelResult(std::nullopt));
    };
    panel->dialog = open_dialog(*window, app, std::move(options));
    // Typing goes to the name of a file to save; elsewhere Enter confirms the panel.
    window->focus(panel->saving && panel->name ? panel->name->read(app).focus : panel->focus);
}

std::shared_ptr<FilePanel> new_file_panel(gui::App& app, gui::WindowId window, bool saving,
                                          const std::filesystem::path& asked) {
    auto panel = std::make_shared<FilePanel>();
    panel->window = window;
    panel->saving = saving;
    panel->focus = app.new_focus_handle();
    panel->path =
        app.new_entity<InputState>([](gui::Context<InputState>& cx) { return InputState(cx.app()); });
    panel->enter_presses.push_back(on_enter_pressed(app, *panel->path, panel, go_to_typed_path));
    panel->enter(starting_folder(app, asked), app);
    return panel;
}

}  // namespace

std::string panel_title(std::string_view command) {
    for (const std::string_view dots : {"\xE2\x80\xA6", "..."})
        if (command.ends_with(dots)) command.remove_suffix(dots.size());
    return std::string(command);
}

bool of_kinds(const std::filesystem::path& file, const std::vector<std::string>& kinds) {
    if (kinds.empty()) return true;
    std::string own = file.extension().string();
    if (own.empty()) return false;
    own.erase(0, 1);
    std::transform(own.begin(), own.end(), own.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(kinds.begin(), kinds.end(), own) != kinds.end();
}

DrawnPanels::DrawnPanels(std::optional<std::filesystem::path> folder_file)
    : folder_file_(std::move(folder_file)) {}

std::filesystem::path with_extension(std::filesystem::path path, std::string_view extension) {
    if (extension.empty()) return path;
    std::string own = path.extension().string();
    if (!own.empty()) own.erase(0, 1);
    std::transform(own.begin(), own.end(), own.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (own != extension) path.replace_extension(std::string(extension));
    return path;
}

void DrawnPanels::open_panel(gui::App& app, gui::WindowId window, OpenPanelOptions options,
                             std::shared_ptr<Responder<OpenPanelResult>> responder) {
    load_last_folder(app, folder_file_);
    auto panel = new_file_panel(app, window, false, options.folder);
    panel->open = std::move(options);
    panel->open_responder = std::move(responder);
    show_file_panel(app, panel);
}

void DrawnPanels::save_panel(gui::App& app, gui::WindowId window, SavePanelOptions options,
                             std::shared_ptr<Responder<SavePanelResult>> responder) {
    load_last_folder(app, folder_file_);
    auto panel = new_file_panel(app, window, true, options.folder);
    panel->save = std::move(options);
    panel->save_responder = std::move(responder);
    panel->name = app.new_entity<InputState>([&](gui::Context<InputState>& cx) {
        InputState state(cx.app());
        state.set_text(panel->save.suggested_name);
        return state;
    });
    panel->enter_presses.push_back(on_enter_pressed(app, *panel->name, panel, confirm));
    show_file_panel(app, panel);
}

void DrawnPanels::prompt(gui::App& app, gui::WindowId window_id, PromptOptions options,
                         std::shared_ptr<Responder<PromptResult>> responder) {
    gui::Window* window = app.window(window_id);
    if (!window || !root_of(app, window_id)) {
        responder->answer(std::unexpected(PanelError{PanelError::Kind::WindowClosed}));
        return;
    }
    auto dialog = std::make_shared<DialogId>(0);
    auto shared = std::make_shared<PromptOptions>(std::move(options));
    DialogOptions dialog_options;
    dialog_options.width = 420;
    // Escape presses the cancel button when there is one.
    dialog_options.on_close = [responder, shared](gui::App&) {
        for (std::size_t i = 0; i < shared->buttons.size(); ++i) {
            if (shared->buttons[i].kind == PromptButton::Kind::Cancel)
                return responder->answer(PromptResult(i));
        }
        responder->answer(std::unexpected(PanelError{PanelError::Kind::Unanswered}));
    };
    dialog_options.content = [responder, shared, dialog](gui::Window&, gui::App& app) {
        const char* alert =
            shared->level == PromptLevel::Info ? "icons/circle-alert.svg" : "icons/triangle-alert.svg";
        auto text = gui::div()
                        .flex_col()
                        .gap(gui::px(4))
                        .grow()
                        .child(gui::div().font_weight(600).child_text(shared->title));
        if (shared->detail)
            std::move(text).child(
                gui::div().text_color(theme_color(app, "muted.foreground")).child_text(*shared->detail));
        auto buttons = gui::div().flex_row().justify(gui::Justify::End).gap(gui::px(8));
        for (std::size_t i = 0; i < shared->buttons.size(); ++i) {
            const auto& b = shared->buttons[i];
            const ButtonStyle style =
                b.kind == PromptButton::Kind::Ok
                    ? (shared->level == PromptLevel::Critical ? ButtonStyle::Danger : ButtonStyle::Primary)
                    : ButtonStyle::Default;
            std::move(buttons).child(button("prompt-button-" + std::to_string(i))
                                         .label(b.label)
                                         .style(style)
                                         .on_click([responder, dialog, i](gui::Window& w, gui::App& app) {
                                             responder->answer(PromptResult(i));
                                             close_dialog(w, app, *dialog);
                                         }));
        }
        return gui::div()
            .flex_col()
            .gap(gui::px(16))
            .p(gui::px(16))
            .child(gui::div().flex_row().gap(gui::px(12)).child(icon(alert, 20)).child(std::move(text)))
            .child(std::move(buttons))
            .into_element();
    };
    *dialog = open_dialog(*window, app, std::move(dialog_options));
}

namespace {
template <typename T>
bool answer_oldest(std::deque<std::shared_ptr<Responder<T>>>& waiting, T answer) {
    while (!waiting.empty()) {
        auto responder = std::move(waiting.front());
        waiting.pop_front();
        if (responder->answered()) continue;
        responder->answer(std::move(answer));
        return true;
    }
    return false;
}

template <typename T>
void serve(std::deque<T>& answers, std::deque<std::shared_ptr<Responder<T>>>& waiting,
           std::shared_ptr<Responder<T>> responder) {
    if (!answers.empty()) {
        responder->answer(std::move(answers.front()));
        answers.pop_front();
    } else {
        waiting.push_back(std::move(responder));
    }
}
}  // namespace

bool ScriptedPanels::answer_open(OpenPanelResult answer) {
    return answer_oldest(open_waiting_, std::move(answer));
}
bool ScriptedPanels::answer_save(SavePanelResult answer) {
    return answer_oldest(save_waiting_, std::move(answer));
}
bool ScriptedPanels::answer_prompt(PromptResult answer) {
    return answer_oldest(prompt_waiting_, std::move(answer));
}

void ScriptedPanels::open_panel(gui::App&, gui::WindowId, OpenPanelOptions options,
                                std::shared_ptr<Responder<OpenPanelResult>> responder) {
    requests_.emplace_back(std::move(options));
    serve(open_answers_, open_waiting_, std::move(responder));
}

void ScriptedPanels::save_panel(gui::App&, gui::WindowId, SavePanelOptions options,
                                std::shared_ptr<Responder<SavePanelResult>> responder) {
    requests_.emplace_back(std::move(options));
    serve(save_answers_, save_waiting_, std::move(responder));
}

void ScriptedPanels::prompt(gui::App&, gui::WindowId, PromptOptions options,
                            std::shared_ptr<Responder<PromptResult>> responder) {
    requests_.emplace_back(std::move(options));
    serve(prompt_answers_, prompt_waiting_, std::move(responder));
}

void set_panel_backend(gui::App& app, std::shared_ptr<PanelBackend> backend) {
    app.set_global(Backend{std::move(backend)});
}

PanelBackend& panel_backend(gui::App& app) {
    if (!app.has_global<Backend>()) app.set_global(Backend{std::make_shared<DrawnPanels>()});
    return *app.global<Backend>().backend;
}

Answer<OpenPanelResult> prompt_for_paths(gui::App& app, gui::WindowId window, OpenPanelOptions options) {
    auto [answer, responder] = make_answer<OpenPanelResult>(app);
    panel_backend(app).open_panel(app, window, std::move(options), std::move(responder));
    return std::move(answer);
}

Answer<SavePanelResult> prompt_for_new_path(gui::App& app, gui::WindowId window, SavePanelOptions options) {
    auto [answer, responder] = make_answer<SavePanelResult>(app);
    panel_backend(app).save_panel(app, window, std::move(options), std::move(responder));
    return std::move(answer);
}

Answer<PromptResult> prompt(gui::App& app, gui::WindowId window, PromptOptions options) {
    auto [answer, responder] = make_answer<PromptResult>(app);
    panel_backend(app).prompt(app, window, std::move(options), std::move(responder));
    return std::move(answer);
}

}  // namespace gui_kit
