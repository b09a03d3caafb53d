#include "quirel_app/editor/inspector/styles_shown.hpp"

#include "quirel_app/editor/text/text_attributes.hpp"
#include "ui/interface_mode.hpp"

namespace quirel_app::editor::inspector {

std::optional<StylesShown> styles_shown(const Editor& editor, gui::Window& window, gui::App& app) {
    const DocumentTab* tab = editor.current();
    if (!tab || editor.inspector_tab != 1) return std::nullopt;
    const layout::model::Document& document = tab->history().current_state().layout;
    const doc::Selection& selection = tab->history().selection;
    StylesShown shown;
    shown.advanced = ui::interface_mode(app) != 0;
    shown.language = texts::current_language();
    shown.sheet = document.styles.sheet;
    shown.object_styles = document.styles.objects;
    shown.uses = document_style_uses(document, window);
    if (const auto attrs = text::text_attrs_at_caret(editor)) {
        shown.in_text = true;
        shown.paragraph_style = attrs->paragraph_style;
    }
    shown.selection = !selection.empty();
    shown.object_style = first_selected_object_style(document, selection);
    return shown;
}

StyleUses document_style_uses(const layout::model::Document& document, gui::Window& window) {
    const auto memo = window.element_state<StyleUsesMemo>(gui::element_id_hash("inspector-styles/uses"),
                                                          [] { return StyleUsesMemo{}; });
    return count_style_uses(document, *memo);
}

std::optional<std::string> first_selected_object_style(const layout::model::Document& document,
                                                       const doc::Selection& selection) {
    if (selection.empty()) return std::nullopt;
    const layout::model::Item* item = find_document_item(document, selection.front());
    return item ? item->style : std::nullopt;
}

}  // namespace quirel_app::editor::inspector
