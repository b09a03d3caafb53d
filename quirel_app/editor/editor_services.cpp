#include "quirel_app/editor/editor_services.hpp"

namespace quirel_app::editor {

std::vector<std::string_view> missing_services(const EditorServices& s) {
    std::vector<std::string_view> missing;
    auto check = [&](const auto& slot, std::string_view name) {
        if (!slot) missing.push_back(name);
    };
    check(s.canvas_refresh, "canvas_refresh");
    check(s.show_page, "show_page");
    check(s.restore_canvas_view, "restore_canvas_view");
    check(s.open_file_dispatch, "open_file_dispatch");
    check(s.open_error_text, "open_error_text");
    check(s.close_prompt_task, "close_prompt_task");
    check(s.ask_place_files, "ask_place_files");
    check(s.build_app_menus, "build_app_menus");
    check(s.open_tabs_sheet_window, "open_tabs_sheet_window");
    check(s.open_table_options_window, "open_table_options_window");
    check(s.open_new_document_window, "open_new_document_window");
    check(s.open_cell_text_window, "open_cell_text_window");
    check(s.open_table_sheet_window, "open_table_sheet_window");
    check(s.open_new_colour_window, "open_new_colour_window");
    check(s.open_template_pages_window, "open_template_pages_window");
    check(s.open_char_style_window, "open_char_style_window");
    check(s.open_para_style_window, "open_para_style_window");
    check(s.open_template_window, "open_template_window");
    check(s.open_merge_sheet, "open_merge_sheet");
    check(s.open_sheet_dialog, "open_sheet_dialog");
    check(s.restore_recovered_document, "restore_recovered_document");
    check(s.show_about, "show_about");
    return missing;
}

}  // namespace quirel_app::editor
