#pragma once

#include "gui/window.hpp"
#include "layout/model/text_props.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor::para_extras {

// The paragraph extras sheet's values: the decorations and the big first letter (off at 0 lines).
struct ParaExtrasRequest {
    layout::model::ParaDecor decor;
    layout::model::DropCap drop_cap;
};

// Every selected paragraph takes both whole; commits "Paragraph".
void apply_para_extras(Editor& editor, const ParaExtrasRequest& request, gui::Window& window,
                       EditorContext& cx);

}  // namespace quirel_app::editor::para_extras
