#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gui/element.hpp"
#include "gui/entity.hpp"
#include "gui_kit/menu.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/find/find_sheet.hpp"
#include "quirel_app/editor/sheet_controls/sheet_change.hpp"
#include "quirel_app/editor/spelling/spell_sheet.hpp"

// The find, spelling, file info and link sheets' controls. The find and spelling buttons reach the
// document at once.
namespace quirel_app::editor::sheet_controls {

// The builder of `char_style_option_row`, bound to the find sheet; its setters are `setters::set_find_case`,
// `set_find_whole_word` and `set_find_pattern`.
gui::AnyElement find_sheet_option_row(std::string id, std::string label, bool state,
                                      gui::WeakEntity<sheets::FindSheet> sheet,
                                      void (*setter)(sheets::FindSheet&, bool));

// "find-next", "find-change-one" and "find-change-all". Change all with an empty pattern does nothing.
Click find_next_clicked(gui::WeakEntity<sheets::FindSheet> sheet);
Click find_change_one_clicked(gui::WeakEntity<sheets::FindSheet> sheet);
Click find_change_all_clicked(gui::WeakEntity<sheets::FindSheet> sheet);

// "spelling-ignore", "spelling-learn", "spelling-next" and "spelling-suggestion-{}".
Click spelling_ignore_clicked(gui::WeakEntity<spelling::SpellSheet> sheet);
Click spelling_learn_clicked(gui::WeakEntity<spelling::SpellSheet> sheet);
Click spelling_next_clicked(gui::WeakEntity<spelling::SpellSheet> sheet);
Click spelling_suggestion_clicked(gui::WeakEntity<spelling::SpellSheet> sheet, std::size_t index);

// The file info sheet's field written here: the text language's code.
struct InfoSheetFields {
    std::string language;
};

// The languages the "doc-language" menu offers, by their own names.
struct TextLanguage {
    std::string_view code;
    std::string_view name;
};
std::span<const TextLanguage> text_languages();

void doc_language_changed(InfoSheetFields& fields, std::string_view code);
std::vector<gui_kit::MenuItem> language_menu(std::vector<gui_kit::MenuItem> menu,
                                             const SheetFields<InfoSheetFields>& sheet);

// "link-remove": the sheet closes at once and, after the event, the selection loses its link in one
// "Link" step.
Click link_remove_clicked(gui::WeakEntity<Editor> editor);

}  // namespace quirel_app::editor::sheet_controls
