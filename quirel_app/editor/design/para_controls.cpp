#include "quirel_app/editor/design/para_controls.hpp"

#include "layout/model/three_state.hpp"
#include "quirel_app/editor/design/text_walks.hpp"
#include "quirel_app/editor/para_extras/para_extras_sheet.hpp"
#include "texts/areas/undo.hpp"
#include "texts/catalogue.hpp"

namespace quirel_app::editor::design {

NumChange para_field_changed(gui::WeakEntity<Editor> editor, ParagraphLength setting) {
    return editor_number(std::move(editor),
                         [setting](Editor& e, double value, gui::Window& window, EditorContext& cx) {
                             set_paragraph_length(e, setting, value, window, cx);
                         });
}

namespace {

Toggle paragraph_toggle(gui::WeakEntity<Editor> editor,
                        void (*body)(Editor&, bool, gui::Window&, EditorContext&)) {
    return editor_toggle(std::move(editor), [body](Editor& e, bool on, gui::Window& window,
                                                   EditorContext& cx) { body(e, on, window, cx); });
}

}  // namespace

Toggle para_list_toggled(gui::WeakEntity<Editor> editor) {
    return paragraph_toggle(std::move(editor), &set_bullet_list);
}

Toggle para_hyphenate_toggled(gui::WeakEntity<Editor> editor) {
    return paragraph_toggle(std::move(editor), &set_hyphenation);
}

Toggle para_grid_toggled(gui::WeakEntity<Editor> editor) {
    return paragraph_toggle(std::move(editor), &set_grid_alignment);
}

Toggle para_keep_toggled(gui::WeakEntity<Editor> editor) {
    return paragraph_toggle(std::move(editor), &set_keep_with_next);
}

Select para_tabs_clicked(gui::WeakEntity<Editor> editor) {
    return editor_select(std::move(editor), &open_tab_stops);
}

Select para_extras_clicked(gui::WeakEntity<Editor> editor) {
    return editor_select(std::move(editor), &para_extras::open_para_extras);
}

Select para_language_chosen(gui::WeakEntity<Editor> editor, std::optional<std::string> code) {
    return editor_select(std::move(editor), [code = std::move(code)](Editor& e, gui::Window& window,
                                                                     EditorContext& cx) {
        const layout::model::ThreeState<std::string> language =
            code ? layout::model::ThreeState<std::string>(*code) : layout::model::set_to_none<std::string>();
        change_selected_runs(e, window, cx, &texts::UndoTexts::undo_language,
                             [&](layout::model::CharProps& props) { props.language = language; });
    });
}

std::vector<gui_kit::MenuItem> para_language_menu(const gui::WeakEntity<Editor>& editor) {
    std::vector<gui_kit::MenuItem> menu;
    gui_kit::MenuItem document;
    document.label = std::string(texts::current_texts<texts::Catalogue>().design_document_language);
    document.on_select = para_language_chosen(editor, std::nullopt);
    menu.push_back(std::move(document));
    for (const ParaLanguage& language : kParaLanguages) {
        gui_kit::MenuItem item;
        item.label = std::string(language.name);
        item.on_select = para_language_chosen(editor, std::string(language.code));
        menu.push_back(std::move(item));
    }
    return menu;
}

}  // namespace quirel_app::editor::design
