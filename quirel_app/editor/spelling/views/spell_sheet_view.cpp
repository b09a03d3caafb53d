#include "quirel_app/editor/spelling/views/spell_sheet_view.hpp"

#include <string>

#include "gui/div.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/sheet_controls/find_controls.hpp"
#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"
#include "texts/areas/canvas_menu.hpp"
#include "texts/areas/tools.hpp"
#include "texts/lookup.hpp"
#include "texts/ui_common_catalogue.hpp"

namespace quirel_app::editor::sheets {
namespace {

inline constexpr std::size_t suggestions_shown = 8;

gui::AnyElement spell_buttons(bool word_shown, gui::WeakEntity<spelling::SpellSheet> sheet) {
    const auto& canvas_menu_texts = texts::current_texts<texts::CanvasMenuTexts>();
    const auto& tools_texts = texts::current_texts<texts::ToolsTexts>();
    auto row = gui::div()
                   .flex_row()
                   .flex_wrap()
                   .items_center()
                   .justify(gui::Justify::End)
                   .gap(gui::px(8))
                   .child(gui_kit::Button("spelling-close")
                              .label(std::string(texts::current_texts<texts::UiCommonCatalogue>().close))
                              .style(gui_kit::ButtonStyle::Ghost)
                              .is_default(!word_shown)
                              .on_click(close_sheet_dialog));
    if (!word_shown) return std::move(row).into_element();
    return std::move(row)
        .child(gui_kit::Button("spelling-ignore")
                   .label(std::string(canvas_menu_texts.canvas_menu_ignore))
                   .style(gui_kit::ButtonStyle::Outlined)
                   .on_click(sheet_controls::spelling_ignore_clicked(sheet)))
        .child(gui_kit::Button("spelling-learn")
                   .label(std::string(canvas_menu_texts.canvas_menu_learn))
                   .style(gui_kit::ButtonStyle::Outlined)
                   .on_click(sheet_controls::spelling_learn_clicked(sheet)))
        .child(gui_kit::Button("spelling-next")
                   .label(std::string(tools_texts.tools_spell_next))
                   .style(gui_kit::ButtonStyle::Primary)
                   .is_default()
                   .on_click(sheet_controls::spelling_next_clicked(sheet)))
        .into_element();
}

}  // namespace

gui::AnyElement spell_sheet_render(spelling::SpellSheet& sheet, gui::Window&,
                                   gui::Context<spelling::SpellSheet>& cx) {
    gui::App& app = cx.app();
    const auto& canvas_menu_texts = texts::current_texts<texts::CanvasMenuTexts>();
    const auto& tools_texts = texts::current_texts<texts::ToolsTexts>();
    const auto weak = cx.weak_entity();
    std::vector<gui::AnyElement> rows;
    if (!sheet.current) {
        rows.push_back(gui::div()
                           .text_size(gui::px(13))
                           .child_text(std::string(tools_texts.tools_spell_done))
                           .into_element());
        return sheet_frame(std::string(tools_texts.tools_spell_title), std::move(rows),
                           spell_buttons(false, weak), app);
    }
    rows.push_back(gui::div()
                       .flex_col()
                       .gap(gui::px(6))
                       .text_size(gui::px(13))
                       .child(gui::div().child_text(std::string(tools_texts.tools_spell_not_in_dictionary)))
                       .child(gui::div().id("spelling-word").font_weight(600).child_text(sheet.current->word))
                       .into_element());
    rows.push_back(sheet_note(std::string(tools_texts.tools_spell_hint), app).into_element());
    auto suggestions = gui::div().flex_row().flex_wrap().items_center().gap(gui::px(6));
    if (sheet.suggestions.empty())
        suggestions = std::move(suggestions)
                          .child(gui::div()
                                     .text_size(gui::px(13))
                                     .child_text(std::string(canvas_menu_texts.canvas_menu_no_suggestions)));
    for (std::size_t i = 0; i < sheet.suggestions.size() && i < suggestions_shown; ++i)
        std::move(suggestions)
            .child(gui_kit::Button("spelling-suggestion-" + std::to_string(i))
                       .label(sheet.suggestions[i])
                       .style(gui_kit::ButtonStyle::Outlined)
                       .on_click(sheet_controls::spelling_suggestion_clicked(weak, i)));
    rows.push_back(std::move(suggestions).into_element());
    return sheet_frame(std::string(tools_texts.tools_spell_title), std::move(rows), spell_buttons(true, weak),
                       app);
}

}  // namespace quirel_app::editor::sheets
