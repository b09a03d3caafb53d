#include <string>

#include "gui/div.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/text_input.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/setters/value_setters.hpp"
#include "quirel_app/editor/sheet_controls/find_controls.hpp"
#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"
#include "quirel_app/editor/sheets/views/tool_sheet_views.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "texts/areas/tools.hpp"
#include "texts/areas/undo.hpp"
#include "texts/areas/window.hpp"
#include "texts/lookup.hpp"
#include "texts/ui_common_catalogue.hpp"

namespace quirel_app::editor::sheets {
namespace {

// While a Change all is on its way, its button stops it.
gui::AnyElement find_buttons(gui::WeakEntity<FindSheet> sheet, bool changing) {
    const auto& tools_texts = texts::current_texts<texts::ToolsTexts>();
    return gui::div()
        .flex_row()
        .items_center()
        .justify(gui::Justify::End)
        .gap(gui::px(8))
        .child(gui_kit::Button("find-close")
                   .label(std::string(texts::current_texts<texts::UiCommonCatalogue>().close))
                   .style(gui_kit::ButtonStyle::Ghost)
                   .on_click(close_sheet_dialog))
        .child(gui_kit::Button("find-next")
                   .label(std::string(tools_texts.tools_find_next))
                   .style(gui_kit::ButtonStyle::Outlined)
                   .is_default()
                   .on_click(sheet_controls::find_next_clicked(sheet)))
        .child(gui_kit::Button("find-change-one")
                   .label(std::string(tools_texts.tools_find_change))
                   .style(gui_kit::ButtonStyle::Outlined)
                   .on_click(sheet_controls::find_change_one_clicked(sheet)))
        .child(gui_kit::Button("find-change-all")
                   .label(std::string(changing ? texts::current_texts<texts::UiCommonCatalogue>().cancel
                                               : texts::current_texts<texts::UndoTexts>().undo_change_all))
                   .style(gui_kit::ButtonStyle::Primary)
                   .on_click(sheet_controls::find_change_all_clicked(sheet)))
        .into_element();
}

}  // namespace

gui::AnyElement find_sheet_render(FindSheet& sheet, gui::Window&, gui::Context<FindSheet>& cx) {
    gui::App& app = cx.app();
    const auto& tools_texts = texts::current_texts<texts::ToolsTexts>();
    const auto& window_texts = texts::current_texts<texts::WindowTexts>();
    const auto weak = cx.weak_entity();
    std::vector<gui::AnyElement> rows;
    rows.push_back(widgets::labeled_input_row(std::string(tools_texts.tools_find_label),
                                              gui_kit::TextInput("find-text", sheet.find_input), app));
    rows.push_back(widgets::labeled_input_row(std::string(tools_texts.tools_find_change_to),
                                              gui_kit::TextInput("find-replacement", sheet.replacement_input),
                                              app));
    rows.push_back(gui::div()
                       .flex_row()
                       .items_center()
                       .gap(gui::px(12))
                       .child(sheet_controls::find_sheet_option_row(
                           "find-case", std::string(tools_texts.tools_find_match_case), sheet.match_case,
                           weak, setters::set_find_case))
                       .child(sheet_controls::find_sheet_option_row(
                           "find-whole", std::string(tools_texts.tools_find_whole_words), sheet.whole_word,
                           weak, setters::set_find_whole_word))
                       .child(sheet_controls::find_sheet_option_row(
                           "find-pattern", std::string(tools_texts.tools_find_pattern),
                           sheet.regular_expression, weak, setters::set_find_pattern))
                       .into_element());
    if (sheet.regular_expression)
        rows.push_back(sheet_note(std::string(tools_texts.tools_find_pattern_note), app).into_element());
    if (sheet.status)
        rows.push_back(
            gui::div().id("find-status").text_size(gui::px(13)).child_text(*sheet.status).into_element());
    return wide_sheet_frame(std::string(window_texts.win_menu_find_change), std::move(rows),
                            find_buttons(weak, sheet.changing), app);
}

}  // namespace quirel_app::editor::sheets
