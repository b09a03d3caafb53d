#include <algorithm>
#include <string>

#include "gui_kit/input_state.hpp"
#include "gui_kit/panels.hpp"
#include "layout/compose/story_text_model.hpp"
#include "quirel_app/editor/find/find_sheet.hpp"
#include "quirel_app/editor/handlers/document_sheets.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/library/library_sheet.hpp"
#include "quirel_app/editor/saving/merge_source.hpp"
#include "quirel_app/editor/spelling/editor_spelling.hpp"
#include "quirel_app/editor/spelling/spell_sheet.hpp"
#include "quirel_app/editor/tasks/open_panel_tasks.hpp"
#include "texts/areas/commands.hpp"
#include "texts/areas/pages.hpp"
#include "texts/areas/window.hpp"
#include "texts/lookup.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor {
namespace {

inline constexpr float find_sheet_width = 520;
inline constexpr float spell_sheet_width = 460;

gui::Entity<gui_kit::InputState> text_input(gui::App& app, std::string text) {
    return app.new_entity<gui_kit::InputState>([&](gui::Context<gui_kit::InputState>&) {
        gui_kit::InputState input(app);
        input.set_text(std::move(text));
        return input;
    });
}

// The caret's selected text when it lies within one paragraph; inline objects are dropped.
std::string selected_find_text(const DocumentTab& tab) {
    if (!tab.caret || tab.caret->anchor == tab.caret->head) return {};
    if (tab.caret->anchor.paragraph != tab.caret->head.paragraph) return {};
    const layout::model::Story* story =
        layout::model::find_story(tab.history().current_state().layout, tab.caret->story);
    if (!story) return {};
    const auto [start, end] = std::minmax(tab.caret->anchor.offset, tab.caret->head.offset);
    const std::size_t paragraph = tab.caret->head.paragraph;
    return layout::compose::story_range_text(story->blocks, {paragraph, start}, {paragraph, end});
}

}  // namespace

void on_file_info(Editor& editor, const quirel::FileInfo&, gui::Window& window, EditorContext& cx) {
    const doc_format::DocumentState* state = current_step_document(editor);
    if (!state) return;
    gui::App& app = cx.app();
    const layout::model::FileInfo& info = state->layout.info;
    open_sheet(editor,
               sheets::InfoSheet{cx.weak_entity(),
                                 text_input(app, info.title),
                                 text_input(app, info.author),
                                 {info.language},
                                 info},
               sheets::info_sheet_width, window, app);
}

void on_data_merge(Editor& editor, const quirel::DataMerge&, gui::Window& window, EditorContext& cx) {
    if (!editor.current()) return;
    auto panel = gui_kit::prompt_for_paths(
        cx.app(), window.id(),
        gui_kit::OpenPanelOptions(
            true, false, false, std::nullopt, {},
            gui_kit::panel_title(texts::current_texts<texts::WindowTexts>().win_menu_data_merge)));
    tasks::merge_source_task<Editor>(cx.app(), window.id(), cx.weak_entity(), std::move(panel),
                                     [](Editor& e, std::filesystem::path path, gui::Window& w,
                                        EditorContext& ecx) { open_merge_source(e, path, w, ecx); });
}

void on_find_change(Editor& editor, const quirel::FindChange&, gui::Window& window, EditorContext& cx) {
    const DocumentTab* tab = editor.current();
    if (!tab) return;
    gui::App& app = cx.app();
    sheets::FindSheet sheet;
    sheet.editor = cx.weak_entity();
    sheet.find_input = text_input(app, selected_find_text(*tab));
    sheet.replacement_input = text_input(app, {});
    const gui::FocusHandle focus = sheet.find_input.read(app).focus;
    open_sheet(editor, std::move(sheet), find_sheet_width, window, app);
    // The dialog takes the focus as it opens; the find text has it from then on.
    window.focus(focus);
}

void on_check_spelling(Editor& editor, const quirel::CheckSpelling&, gui::Window& window, EditorContext& cx) {
    const DocumentTab* tab = editor.current();
    if (!tab) return;
    std::optional<layout::compose::SpellingPosition> start;
    if (tab->caret) {
        const auto& caret = *tab->caret;
        const auto first = std::min(caret.anchor, caret.head, [](const auto& a, const auto& b) {
            return a.paragraph != b.paragraph ? a.paragraph < b.paragraph : a.offset < b.offset;
        });
        start = layout::compose::SpellingPosition{caret.story, first.paragraph, first.offset};
    }
    spelling::SpellSheet sheet;
    sheet.editor = cx.weak_entity();
    if (auto found = spelling::find_next_misspelling(editor, start, window, cx)) {
        sheet.current = std::move(found->word);
        sheet.suggestions = std::move(found->suggestions);
    }
    open_sheet(editor, std::move(sheet), spell_sheet_width, window, cx.app());
}

void on_open_library(Editor& editor, const quirel::OpenLibrary&, gui::Window& window, EditorContext& cx) {
    auto sheet = open_sheet(editor, library::LibrarySheet{{}, cx.weak_entity(), false},
                            library::library_sheet_width, window, cx.app());
    library::load_library(cx.app(), sheet.downgrade());
}

void on_add_to_library(Editor& editor, const quirel::AddToLibrary&, gui::Window& window, EditorContext& cx) {
    const auto& commands_texts = texts::current_texts<texts::CommandsTexts>();
    const auto& pages_texts = texts::current_texts<texts::PagesTexts>();
    if (!editor.current() || selection_ids(editor).empty()) {
        ui::show_toast({std::string(commands_texts.cmd_library_select_first)}, cx.app());
        return;
    }
    gui::App& app = cx.app();
    library::AddSheet sheet{cx.weak_entity(),
                            text_input(app, std::string(pages_texts.pages_library_default_name))};
    sheet.name_input.update(
        app, [](gui_kit::InputState& input, gui::Context<gui_kit::InputState>&) { input.edit.select_all(); });
    const gui::FocusHandle focus = sheet.name_input.read(app).focus;
    open_sheet(editor, std::move(sheet), library::add_sheet_width, window, app);
    window.focus(focus);
}

void on_sections(Editor& editor, const quirel::Sections&, gui::Window& window, EditorContext& cx) {
    const DocumentTab* tab = editor.current();
    const std::size_t page = tab ? tab->current_page : 0;
    sheets::SectionSheet sheet;
    sheet.editor = cx.weak_entity();
    sheet.page = page;
    sheet.start_number = static_cast<double>(page) + 1;
    std::string prefix;
    std::string marker;
    if (const doc_format::DocumentState* state = current_step_document(editor)) {
        const auto& sections = state->layout.sections;
        const auto found = std::find_if(sections.begin(), sections.end(),
                                        [&](const layout::model::Section& s) { return s.start == page; });
        if (found != sections.end()) {
            prefix = found->prefix;
            marker = found->marker;
            sheet.start_number = found->first_number;
            sheet.style = static_cast<std::uint8_t>(found->style);
        }
    }
    gui::App& app = cx.app();
    sheet.prefix_input = text_input(app, std::move(prefix));
    sheet.marker_input = text_input(app, std::move(marker));
    open_sheet(editor, std::move(sheet), sheets::section_sheet_width, window, app);
}

}  // namespace quirel_app::editor
