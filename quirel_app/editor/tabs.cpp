#include "quirel_app/editor/tabs.hpp"

#include "quirel_app/editor/laid_out_tabs.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

#include "doc/recovery_store.hpp"
#include "platform/data_dir.hpp"
#include "quirel_app/editor/editor.hpp"
#include "shell/active_guide.hpp"
#include "shell/recent_files.hpp"
#include "shell/settings_store.hpp"
#include "text_engine/font_collection.hpp"
#include "texts/areas/undo.hpp"
#include "texts/catalogue.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/ui_common_catalogue.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor {
namespace {

// The tab in view leaves it: its viewport is kept, and a pending text thread is dropped.
void leave_current_view(Editor& editor, gui::App& app) {
    editor.pending_thread.reset();
    DocumentTab* tab = editor.current();
    if (tab && editor.canvas) tab->saved_view = editor.canvas.read(app).viewport;
}

void restore_view(Editor& editor, gui::Window& window, EditorContext& cx) {
    if (editor.services && editor.services->restore_canvas_view)
        editor.services->restore_canvas_view(editor, window, cx);
}

// Drops the caret of the tab in view; the next typing starts a new step.
void drop_caret(Editor& editor, EditorContext& cx) {
    DocumentTab* tab = editor.current();
    if (!tab || !tab->caret) return;
    tab->caret.reset();
    tab->history().merge_time.reset();
    editor.marked_range.reset();
    cx.notify();
}

void leave_to_start_screen(Editor& editor, gui::Window& window, EditorContext& cx) {
    editor.current_tab.reset();
    editor.gesture.reset();
    editor.transient.reset();
    shell::clear_pending_global(cx.app());
    if (editor.start_screen_focus.valid()) editor.start_screen_focus.focus(window);
    cx.notify();
}

}  // namespace

std::optional<std::size_t> tab_with_serial(const Editor& editor, std::uint32_t serial) {
    for (std::size_t i = 0; i < editor.tabs.size(); ++i)
        if (editor.tabs[i].serial() == serial) return i;
    return std::nullopt;
}

namespace {

// The tab's text context and first layout, made away from the main thread.
struct FirstLayout {
    TextContext text;
    StepLayout layout;
};

void add_tab(Editor& editor, doc::DocumentSession session, std::uint8_t sample, gui::Window& window,
             EditorContext& cx, std::optional<FirstLayout> laid_out) {
    leave_current_view(editor, cx.app());
    session.autosave.session_number = static_cast<std::int32_t>(editor.next_session_id++);
    DocumentTab tab;
    if (laid_out) {
        tab.text_context = std::move(laid_out->text);
        tab.layout_cache = std::move(laid_out->layout);
    } else {
        tab.text_context.layout =
            std::make_shared<layout::compose::LayoutContext>(text_engine::scan_system_fonts());
    }
    tab.text_context.name = session.display_name;
    tab.sample = sample;
    tab.session = std::move(session);
    editor.tabs.push_back(std::move(tab));
    editor.current_tab = editor.tabs.size() - 1;
    editor.focus_canvas_pending = true;  // keys go to the document from the start
    restore_view(editor, window, cx);
    if (doc::has_unsaved_changes(editor.tabs.back().history()))
        doc::autosave_session(std::span(&editor.tabs.back().session, 1), 0, cx.app().now());
}

}  // namespace

void open_document_tab(Editor& editor, doc::DocumentSession session, std::uint8_t sample, gui::Window& window,
                       EditorContext& cx) {
    add_tab(editor, std::move(session), sample, window, cx, std::nullopt);
}

LaidOutSession lay_out_session(doc::DocumentSession session,
                               std::shared_ptr<layout::compose::LayoutContext> context) {
    TextContext text{std::move(context), session.display_name};
    const doc::DocumentHistory& history = session.history;
    StepLayout layout = lay_out_step(text, history.current_state(), history.edited_template,
                                     history.selection_changes, nullptr, history.edit_count);
    return {std::move(session), std::move(text), std::move(layout)};
}

void switch_document_tab(Editor& editor, std::size_t index, gui::Window& window, EditorContext& cx) {
    if (editor.current_tab == index || index >= editor.tabs.size()) return;
    leave_current_view(editor, cx.app());
    editor.current_tab = index;
    editor.focus_canvas_pending = true;
    restore_view(editor, window, cx);
}

void show_start_screen(Editor& editor, gui::Window& window, EditorContext& cx) {
    drop_caret(editor, cx);
    leave_current_view(editor, cx.app());
    leave_to_start_screen(editor, window, cx);
}

void confirm_close_document(Editor& editor, std::uint32_t serial, gui::Window& window, EditorContext& cx,
                            EditorContinuation resume) {
    const auto index = tab_with_serial(editor, serial);
    if (!index || !editor.services || !editor.services->close_prompt_task) return;
    const auto& text = texts::current_texts<texts::Catalogue>();
    const std::string name = editor.tabs[*index].session.display_name;
    gui_kit::PromptOptions options(
        gui_kit::PromptLevel::Warning,
        texts::fill_placeholders(text.save_changes_before_closing, {{"name", name}}), std::nullopt,
        {gui_kit::PromptButton(gui_kit::PromptButton::Kind::Ok, std::string(text.close_prompt_save)),
         gui_kit::PromptButton(gui_kit::PromptButton::Kind::Other, std::string(text.close_prompt_dont_save)),
         gui_kit::PromptButton(gui_kit::PromptButton::Kind::Cancel,
                               std::string(texts::current_texts<texts::UiCommonCatalogue>().cancel))});
    editor.services->close_prompt_task(
        ClosePrompt{std::move(options), cx.weak_entity(), window.id(), serial, std::move(resume)}, cx.app());
}

void open_new_document(Editor& editor, doc_format::DocumentState state, std::optional<std::string> name,
                       std::uint8_t sample, gui::Window& window, EditorContext& cx) {
    doc::DocumentSession session;
    session.history = doc::new_document_history(std::move(state), &texts::UndoTexts::undo_opened);
    session.display_name =
        name ? *name + ".qrld" : std::string(texts::current_texts<texts::Catalogue>().untitled);
    open_document_tab(editor, std::move(session), sample, window, cx);
    editor.tool = Tool{};
}

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    if (std::filesystem::equivalent(a, b, error)) return true;
    const auto ca = std::filesystem::weakly_canonical(a, error);
    if (error) return a.lexically_normal() == b.lexically_normal();
    const auto cb = std::filesystem::weakly_canonical(b, error);
    if (error) return a.lexically_normal() == b.lexically_normal();
    return ca == cb;
}

namespace {

std::optional<doc::DocumentSession> shown_read(const Editor& editor,
                                               std::expected<doc::DocumentSession, doc::OpenErrorKind> opened,
                                               gui::App& app) {
    if (!opened) {
        const std::string message = editor.services && editor.services->open_error_text
                                        ? editor.services->open_error_text(opened.error())
                                        : opened.error().message();
        ui::show_toast({message, std::nullopt, true}, app);
        return std::nullopt;
    }
    return std::move(*opened);
}

// Brings the tab showing the file to the front; false when none does.
bool show_open_file(Editor& editor, const std::filesystem::path& path, gui::Window& window,
                    EditorContext& cx) {
    for (std::size_t i = 0; i < editor.tabs.size(); ++i) {
        const auto& file = editor.tabs[i].session.file_path;
        if (file && same_file(*file, path)) {
            switch_document_tab(editor, i, window, cx);
            return true;
        }
    }
    return false;
}

void open_session(Editor& editor, doc::DocumentSession opened, gui::Window& window, EditorContext& cx,
                  std::optional<FirstLayout> laid_out = std::nullopt) {
    if (opened.file_path && !opened.imported) note_recent_file(editor, *opened.file_path, cx.app());
    add_tab(editor, std::move(opened), no_sample, window, cx, std::move(laid_out));
}

}  // namespace

std::optional<doc::DocumentSession> read_document_file(const Editor& editor,
                                                       const std::filesystem::path& path, gui::App& app) {
    if (!editor.services || !editor.services->open_file_dispatch) return std::nullopt;
    return shown_read(editor, editor.services->open_file_dispatch(path, app), app);
}

void open_path(Editor& editor, const std::filesystem::path& path, gui::Window& window, EditorContext& cx) {
    if (show_open_file(editor, path, window, cx)) return;
    if (auto opened = read_document_file(editor, path, cx.app()))
        open_session(editor, std::move(*opened), window, cx);
}

void open_read_file(Editor& editor, const std::filesystem::path& path,
                    std::expected<LaidOutSession, doc::OpenErrorKind> read, gui::Window& window,
                    EditorContext& cx) {
    if (show_open_file(editor, path, window, cx)) return;
    if (!read) {
        (void)shown_read(editor, std::unexpected(std::move(read.error())), cx.app());
        return;
    }
    open_session(editor, std::move(read->session), window, cx,
                 FirstLayout{std::move(read->text), std::move(read->layout)});
}

void close_document_tab(Editor& editor, std::size_t index, gui::Window& window, EditorContext& cx) {
    if (index >= editor.tabs.size()) return;
    if (needs_no_question(editor.tabs[index])) {
        remove_tab(editor, index, window, cx);
        return;
    }
    const std::uint32_t serial = editor.tabs[index].serial();
    confirm_close_document(editor, serial, window, cx, [serial](Editor& e, gui::Window& w, EditorContext& c) {
        if (auto found = tab_with_serial(e, serial)) remove_tab(e, *found, w, c);
    });
}

void remove_tab(Editor& editor, std::size_t index, gui::Window& window, EditorContext& cx) {
    if (index >= editor.tabs.size()) return;
    const std::int32_t session_number = editor.tabs[index].session.autosave.session_number;
    editor.pending_thread.reset();
    editor.tabs.erase(editor.tabs.begin() + static_cast<std::ptrdiff_t>(index));
    doc::discard_recovery_files(session_number);
    if (editor.tabs.empty() || !editor.current_tab) {
        leave_to_start_screen(editor, window, cx);
    } else {
        std::size_t& current = *editor.current_tab;
        if (current > index) {
            --current;
        } else if (current == index) {
            current = std::min(index, editor.tabs.size() - 1);
        }
        restore_view(editor, window, cx);
    }
    cx.notify();
}

EditorContinuation continue_after_answer(std::vector<std::uint32_t> answered, std::uint32_t serial,
                                         EditorContinuation then) {
    return [answered = std::move(answered), serial, then = std::move(then)](
               Editor& editor, gui::Window& window, EditorContext& cx) mutable {
        answered.push_back(serial);
        confirm_unsaved_documents(editor, std::move(answered), window, cx, std::move(then));
    };
}

void confirm_unsaved_documents(Editor& editor, std::vector<std::uint32_t> answered, gui::Window& window,
                               EditorContext& cx, EditorContinuation then) {
    for (std::size_t i = 0; i < editor.tabs.size(); ++i) {
        const DocumentTab& tab = editor.tabs[i];
        if (needs_no_question(tab) ||
            std::find(answered.begin(), answered.end(), tab.serial()) != answered.end())
            continue;
        const std::uint32_t serial = tab.serial();
        switch_document_tab(editor, i, window, cx);
        confirm_close_document(editor, serial, window, cx,
                               continue_after_answer(std::move(answered), serial, std::move(then)));
        return;
    }
    then(editor, window, cx);
}

void note_recent_file(Editor& editor, const std::filesystem::path& path, gui::App& app) {
    shell::remember_recent(editor.recent_files, path, shell::current_settings(app).recent_limit);
    if (auto folder = platform::data_dir()) (void)shell::save_recent_files(editor.recent_files, *folder);
    if (editor.services && editor.services->build_app_menus) editor.services->build_app_menus(app);
}

std::vector<std::filesystem::path> collect_open_args(std::span<const std::string> arguments) {
    std::vector<std::filesystem::path> paths;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        std::error_code error;
        if (std::filesystem::is_regular_file(arguments[i], error)) paths.emplace_back(arguments[i]);
    }
    return paths;
}

}  // namespace quirel_app::editor
