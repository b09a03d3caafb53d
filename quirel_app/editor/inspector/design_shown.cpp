#include "quirel_app/editor/inspector/design_shown.hpp"

#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/inspector/design_groups.hpp"
#include "ui/interface_mode.hpp"

namespace quirel_app::editor::inspector {

bool operator==(const TextInspectorShown& a, const TextInspectorShown& b) {
    const text::TextAttrs& x = a.attrs;
    const text::TextAttrs& y = b.attrs;
    // Not the paragraph's index: the tab reads only the paragraph's attributes, and its controls find
    // the paragraph at the caret when used; a Return, which moves the caret to a new paragraph of the
    // same attributes, builds it not again.
    const bool same_attrs =
        x.story == y.story && x.cell == y.cell && x.paragraph_style == y.paragraph_style &&
        x.resolved == y.resolved && x.character == y.character && x.family == y.family && x.size == y.size &&
        x.bold == y.bold && x.italic == y.italic && x.underline == y.underline && x.alignment == y.alignment;
    return same_attrs && a.overset_story == b.overset_story && a.tab == b.tab && a.advanced == b.advanced &&
           a.language == b.language && a.selected == b.selected && a.swatches == b.swatches &&
           a.object_styles == b.object_styles && a.units == b.units;
}

std::optional<TextInspectorShown> text_inspector_shown(const Editor& editor, gui::App& app) {
    const DocumentTab* tab = editor.current();
    if (editor.inspector_tab != 0 || !tab || !tab->caret || tab->cell_selection) return std::nullopt;
    std::optional<text::TextAttrs> attrs = text::text_attrs_at_caret(editor);
    if (!attrs) return std::nullopt;
    std::vector<layout::model::Item> selected = selected_objects(editor);
    if (selected.size() > 1 || (selected.size() == 1 && !layout::model::as_text_frame(selected.front())))
        return std::nullopt;
    const doc_format::DocumentState* current = current_step_document(editor);
    const doc_format::DocumentState* shown = view_document(editor);
    if (!current || !shown) return std::nullopt;
    return TextInspectorShown{.tab = editor.inspector_tab,
                              .advanced = ui::interface_mode(app) != 0,
                              .language = texts::current_language(),
                              .attrs = std::move(*attrs),
                              .overset_story = overset_story_in_hand(editor),
                              .selected = std::move(selected),
                              .swatches = current->layout.swatches,
                              .object_styles = shown->layout.styles.objects,
                              .units = shown->settings->units};
}

}  // namespace quirel_app::editor::inspector
