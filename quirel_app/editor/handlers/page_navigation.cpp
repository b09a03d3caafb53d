#include <algorithm>

#include "base/fatal.hpp"
#include "quirel_app/editor/commands/prompt_edits.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/sheets/numbers_sheet.hpp"
#include "texts/areas/commands.hpp"
#include "texts/lookup.hpp"

namespace quirel_app::editor {
namespace {

// The page count of the open document; none without one or without pages.
std::optional<std::size_t> page_count(const Editor& editor) {
    const DocumentTab* tab = editor.current();
    if (!tab) return std::nullopt;
    const doc_format::DocumentState* state = current_step_document(editor);
    if (!state) base::fatal("internal error: entered unreachable code: the current step is never spilled");
    const std::size_t count = state->layout.pages.size();
    if (count == 0) return std::nullopt;
    return count;
}

// Paging keeps the zoom.
void show(Editor& editor, std::size_t page, gui::Window& window, EditorContext& cx) {
    if (editor.services && editor.services->turn_to_page)
        editor.services->turn_to_page(editor, page, window, cx);
}

}  // namespace

void on_first_page(Editor& editor, const quirel::FirstPage&, gui::Window& window, EditorContext& cx) {
    if (page_count(editor)) show(editor, 0, window, cx);
}

void on_prev_page(Editor& editor, const quirel::PrevPage&, gui::Window& window, EditorContext& cx) {
    const auto count = page_count(editor);
    if (!count) return;
    const std::size_t current = editor.current()->current_page;
    show(editor, std::min(current == 0 ? 0 : current - 1, *count - 1), window, cx);
}

void on_next_page(Editor& editor, const quirel::NextPage&, gui::Window& window, EditorContext& cx) {
    const auto count = page_count(editor);
    if (!count) return;
    const std::size_t current = editor.current()->current_page;
    show(editor, current >= *count - 1 ? *count - 1 : current + 1, window, cx);
}

void on_last_page(Editor& editor, const quirel::LastPage&, gui::Window& window, EditorContext& cx) {
    if (const auto count = page_count(editor)) show(editor, *count - 1, window, cx);
}

void on_go_to_page(Editor& editor, const quirel::GoToPage&, gui::Window& window, EditorContext& cx) {
    const auto count = page_count(editor);
    if (!count) return;
    const auto& text = texts::current_texts<texts::CommandsTexts>();
    sheets::NumbersSheet sheet;
    sheet.title = std::string(text.cmd_go_to_title);
    sheet.fields.push_back({std::string(text.cmd_go_to_field),
                            static_cast<double>(editor.current()->current_page) + 1, std::nullopt, 0});
    sheet.apply_label = std::string(text.cmd_go_to_button);
    sheet.on_apply = sheets::deferred_apply(
        editor, cx,
        [count = *count](Editor& e, std::span<const double> values, gui::Window& w, EditorContext& ecx) {
            commands::go_to_page_number(e, values, count, w, ecx);
        });
    sheets::open_numbers_sheet(editor, std::move(sheet), window, cx);
}

}  // namespace quirel_app::editor
