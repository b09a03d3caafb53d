#include "quirel_app/editor/sheet_controls/find_controls.hpp"

#include <array>
#include <optional>

#include "quirel_app/editor/sheet_controls/style_controls.hpp"
#include "quirel_app/editor/sheets/link_swatch_edits.hpp"

namespace quirel_app::editor::sheet_controls {
namespace {

template <typename S, typename Body>
Click sheet_button(gui::WeakEntity<S> sheet, Body body) {
    return [sheet = std::move(sheet), body = std::move(body)](gui::Window& window, gui::App& app) {
        listeners::update_sheet(sheet, window, app,
                                [&](S& s, gui::Window& w, gui::Context<S>& cx) { body(s, w, cx); });
    };
}

constexpr std::array<TextLanguage, 11> languages{{
    {"en", "English"},
    {"de", "Deutsch"},
    {"fr", "Français"},
    {"es", "Español"},
    {"it", "Italiano"},
    {"nl", "Nederlands"},
    {"pl", "Polski"},
    {"cs", "Čeština"},
    {"sk", "Slovenčina"},
    {"hu", "Magyar"},
    {"ro", "Română"},
}};

}  // namespace

gui::AnyElement find_sheet_option_row(std::string id, std::string label, bool state,
                                      gui::WeakEntity<sheets::FindSheet> sheet,
                                      void (*setter)(sheets::FindSheet&, bool)) {
    return option_row(std::move(id), std::move(label), state,
                      SheetFields<sheets::FindSheet>(std::move(sheet)), setter);
}

Click find_next_clicked(gui::WeakEntity<sheets::FindSheet> sheet) {
    return sheet_button(std::move(sheet), sheets::find_from_sheet);
}

Click find_change_one_clicked(gui::WeakEntity<sheets::FindSheet> sheet) {
    return sheet_button(std::move(sheet), sheets::change_from_sheet);
}

Click find_change_all_clicked(gui::WeakEntity<sheets::FindSheet> sheet) {
    return sheet_button(std::move(sheet),
                        [](sheets::FindSheet& s, gui::Window& w, sheets::FindSheetContext& cx) {
                            // A press while the change is on its way stops it.
                            if (!s.changing && (!s.find_input || s.find_input.read(cx.app()).text().empty()))
                                return;
                            sheets::change_all_from_sheet(s, w, cx);
                        });
}

Click spelling_ignore_clicked(gui::WeakEntity<spelling::SpellSheet> sheet) {
    return sheet_button(std::move(sheet),
                        [](spelling::SpellSheet& s, gui::Window& w, spelling::SpellSheetContext& cx) {
                            spelling::spelling_command(s, spelling::SpellingCommand::Ignore, w, cx);
                        });
}

Click spelling_learn_clicked(gui::WeakEntity<spelling::SpellSheet> sheet) {
    return sheet_button(std::move(sheet),
                        [](spelling::SpellSheet& s, gui::Window& w, spelling::SpellSheetContext& cx) {
                            spelling::spelling_command(s, spelling::SpellingCommand::Learn, w, cx);
                        });
}

Click spelling_next_clicked(gui::WeakEntity<spelling::SpellSheet> sheet) {
    return sheet_button(std::move(sheet), spelling::spelling_next);
}

Click spelling_suggestion_clicked(gui::WeakEntity<spelling::SpellSheet> sheet, std::size_t index) {
    return sheet_button(std::move(sheet),
                        [index](spelling::SpellSheet& s, gui::Window& w, spelling::SpellSheetContext& cx) {
                            if (index >= s.suggestions.size()) return;
                            const std::string suggestion = s.suggestions[index];
                            spelling::replace_from_sheet(s, suggestion, w, cx);
                        });
}

std::span<const TextLanguage> text_languages() {
    return languages;
}

void doc_language_changed(InfoSheetFields& fields, std::string_view code) {
    fields.language = std::string(code);
}

std::vector<gui_kit::MenuItem> language_menu(std::vector<gui_kit::MenuItem> menu,
                                             const SheetFields<InfoSheetFields>& sheet) {
    for (const TextLanguage& language : languages)
        menu.push_back(sheet.item(std::string(language.name), language.code, doc_language_changed));
    return menu;
}

Click link_remove_clicked(gui::WeakEntity<Editor> editor) {
    return close_sheet_then(std::move(editor), [](Editor& e, gui::Window& w, EditorContext& cx) {
        sheets::apply_link(e, std::nullopt, w, cx);
    });
}

}  // namespace quirel_app::editor::sheet_controls
