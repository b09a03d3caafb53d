#include "quirel_app/editor/spelling/spell_sheet.hpp"

namespace quirel_app::editor::spelling {

void spelling_next(SpellSheet& sheet, gui::Window& window, SpellSheetContext& cx) {
    std::optional<layout::compose::SpellingPosition> start;
    if (sheet.current) {
        start = layout::compose::SpellingPosition{sheet.current->story, sheet.current->start.paragraph,
                                                  sheet.current->start.offset};
    }
    std::optional<FoundMisspelling> found;
    const auto updated =
        update_editor(sheet.editor, window, cx.app(), [&](Editor& e, gui::Window& w, EditorContext& ecx) {
            found = find_next_misspelling(e, start, w, ecx);
        });
    if (!updated) {
        cx.notify();
        return;
    }
    const bool same = found && start && found->word.story == start->story &&
                      found->word.start.paragraph == start->paragraph &&
                      found->word.start.offset == start->offset;
    if (!found || same) {
        sheet.current.reset();
        sheet.suggestions.clear();
    } else {
        sheet.current = std::move(found->word);
        sheet.suggestions = std::move(found->suggestions);
    }
    cx.notify();
}

void spelling_command(SpellSheet& sheet, SpellingCommand command, gui::Window& window,
                      SpellSheetContext& cx) {
    if (!sheet.current) return;
    const std::string word = sheet.current->word;
    (void)update_editor(sheet.editor, window, cx.app(), [&](Editor& e, gui::Window&, EditorContext& ecx) {
        learn_or_ignore_word(e, word, command, ecx);
    });
    spelling_next(sheet, window, cx);
}

void replace_from_sheet(SpellSheet& sheet, std::string_view suggestion, gui::Window& window,
                        SpellSheetContext& cx) {
    if (!sheet.current) return;
    const Misspelling word = *sheet.current;
    (void)update_editor(sheet.editor, window, cx.app(), [&](Editor& e, gui::Window& w, EditorContext& ecx) {
        replace_misspelling(e, word, suggestion, w, ecx);
    });
    // Behind the replacement, so Next neither finds it nor stops at it.
    sheet.current->start.offset = word.start.offset + suggestion.size();
    sheet.current->end = sheet.current->start;
    spelling_next(sheet, window, cx);
}

}  // namespace quirel_app::editor::spelling
