#include "quirel_app/editor/para_extras/para_extras_edit.hpp"

#include "quirel_app/editor/text/paragraph_edits.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::para_extras {

void apply_para_extras(Editor& editor, const ParaExtrasRequest& request, gui::Window& window,
                       EditorContext& cx) {
    using layout::model::DropCap;
    // Off is set to none, so that it also switches off a drop cap the paragraph style gives.
    const std::optional<DropCap> drop_cap =
        request.drop_cap.lines == 0 ? std::nullopt : std::optional<DropCap>(request.drop_cap);
    edit_selected_paragraphs(
        editor, window, cx, &texts::UndoTexts::undo_paragraph, [&](layout::model::Para& para) {
            para.props->drop_cap = layout::model::ThreeState<DropCap>(std::in_place, drop_cap);
            *para.decor = request.decor;
        });
}

}  // namespace quirel_app::editor::para_extras
