#pragma once

#include <cstdint>

#include "layout/model/color.hpp"
#include "layout/model/document.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/table_cell_edit.hpp"
#include "quirel_app/editor/widgets/option_group.hpp"

// The click closures of the option rows on the editor: the context bar's and the inspector's. Each acts
// on the current selection (the tool rows on the tool) and does nothing once the editor is gone.
namespace quirel_app::editor::options {

using OptionClick = widgets::OptionListener<std::uint8_t>;

OptionClick ctx_transform_chosen(gui::WeakEntity<Editor> editor);
OptionClick ctx_shape_chosen(gui::WeakEntity<Editor> editor);
// "ctx-align" and "para-align": 0 left … 4 justified throughout.
OptionClick ctx_align_chosen(gui::WeakEntity<Editor> editor);
OptionClick para_align_chosen(gui::WeakEntity<Editor> editor);
// 1 fill the frame, 2 show it all, 3 centre it.
OptionClick pic_fit_chosen(gui::WeakEntity<Editor> editor);
// 0 solid, 1 gradient.
OptionClick obj_fill_kind_chosen(gui::WeakEntity<Editor> editor);
OptionClick obj_gradient_shape_chosen(gui::WeakEntity<Editor> editor);
OptionClick obj_dash_chosen(gui::WeakEntity<Editor> editor);
OptionClick obj_arrow_chosen(gui::WeakEntity<Editor> editor, bool end);
OptionClick wrap_mode_chosen(gui::WeakEntity<Editor> editor);
OptionClick frame_vertical_chosen(gui::WeakEntity<Editor> editor);
OptionClick frame_cols_chosen(gui::WeakEntity<Editor> editor);
// 0 left, 1 centre, 2 right on every paragraph of the cell.
OptionClick cell_align_chosen(gui::WeakEntity<Editor> editor, CellAddress address);
// 0 removes the drop cap; the others keep the letters the paragraph shows (`chars`).
OptionClick para_drop_chosen(gui::WeakEntity<Editor> editor, std::uint8_t chars);

// The item's effective fill as the kind: a gradient's first stop as a solid; a solid as a 270° gradient
// from its colour to swatch 0, no fill as one from swatch 1 to swatch 0. Groups' members change.
void convert_fill_kind(layout::model::Document& document, layout::model::Id id, bool gradient);

}  // namespace quirel_app::editor::options
