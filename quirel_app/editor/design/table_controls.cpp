#include "quirel_app/editor/design/table_controls.hpp"

#include "quirel_app/document/control_edits.hpp"
#include "quirel_app/editor/editor_services.hpp"

namespace quirel_app::editor::design {

namespace model = layout::model;

namespace {

Click cell_click(gui::WeakEntity<Editor> editor, CellAddress address,
                 std::function<void(model::Cell&)> change) {
    return editor_click(std::move(editor),
                        [address, change = std::move(change)](Editor& e, const gui::ClickEvent&,
                                                              gui::Window& window, EditorContext& cx) {
                            edit_table_cell(e, address, window, cx, change);
                        });
}

}  // namespace

Click on_table_button(gui::WeakEntity<Editor> editor, CellAddress address, TableOperation operation) {
    return editor_click(std::move(editor), [address, operation](Editor& e, const gui::ClickEvent&,
                                                                gui::Window& window, EditorContext& cx) {
        editor::on_table_button(e, address, operation, window, cx);
    });
}

Click on_merge_cells(gui::WeakEntity<Editor> editor, CellAddress address) {
    return editor_click(std::move(editor),
                        [address](Editor& e, const gui::ClickEvent&, gui::Window& window, EditorContext& cx) {
                            merge_selected_cells(e, address, window, cx);
                        });
}

Click on_cell_fill_none(gui::WeakEntity<Editor> editor, CellAddress address) {
    return cell_click(std::move(editor), address, [](model::Cell& cell) { cell.props.fill.reset(); });
}

Click on_cell_fill_chip(gui::WeakEntity<Editor> editor, CellAddress address, std::uint64_t swatch) {
    return cell_click(std::move(editor), address, [swatch](model::Cell& cell) {
        cell.props.fill = model::Solid{model::SwatchRef{swatch}, 1.0f};
    });
}

Toggle cell_bold_toggled(gui::WeakEntity<Editor> editor, CellAddress address) {
    return editor_toggle(
        std::move(editor), [address](Editor& e, bool bold, gui::Window& window, EditorContext& cx) {
            edit_table_cell(e, address, window, cx,
                            [bold](model::Cell& cell) { document::set_cell_bold(cell, bold); });
        });
}

NumChange header_rows_changed(gui::WeakEntity<Editor> editor, CellAddress address) {
    return editor_number(
        std::move(editor), [address](Editor& e, double value, gui::Window& window, EditorContext& cx) {
            apply_header_rows(e, address.story, address.block, header_rows_from_field(value), window, cx);
        });
}

Click on_cell_text_edit(gui::WeakEntity<Editor> editor) {
    return editor_click(std::move(editor),
                        [](Editor& e, const gui::ClickEvent&, gui::Window& window, EditorContext& cx) {
                            e.services->open_cell_text_window(e, window, cx);
                        });
}

}  // namespace quirel_app::editor::design
