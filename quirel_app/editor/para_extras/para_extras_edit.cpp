#include "quirel_app/editor/para_extras/para_extras_edit.hpp"

#include "quirel_app/editor/paragraph_edits.hpp"
#include "texts/catalogue.hpp"

namespace quirel_app::editor::para_extras {

void apply_para_extras(Editor& editor, const ParaExtrasRequest& request, gui::Window& window,
                       EditorContext& cx) {
    const layout::model::DropCap drop_cap =
        request.drop_cap.lines == 0 ? layout::model::DropCap{} : request.drop_cap;
    edit_selected_paragraphs(
        editor, window, cx, &texts::Catalogue::undo_paragraph, [&](layout::model::Para& para) {
            para.props->drop_cap = layout::model::ThreeState<layout::model::DropCap>(drop_cap);
            *para.decor = request.decor;
        });
}

}  // namespace quirel_app::editor::para_extras
