#include "quirel_app/editor/options/editor_options.hpp"

#include "layout/compose/object_style.hpp"
#include "layout/model/item_lookup.hpp"
#include "quirel_app/document/control_edits.hpp"
#include "quirel_app/editor/commands/picture_fit.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/look/appearance.hpp"
#include "quirel_app/editor/object_edits.hpp"
#include "quirel_app/editor/sheets/cell_edits.hpp"
#include "quirel_app/editor/text/paragraph_edits.hpp"
#include "quirel_app/editor/text/text_attributes.hpp"
#include "quirel_app/editor/workspace/workspace_requests.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::options {

namespace model = layout::model;

namespace {

using Body = std::function<void(Editor&, std::uint8_t, gui::Window&, EditorContext&)>;

OptionClick on_editor(gui::WeakEntity<Editor> editor, Body body) {
    return std::make_shared<const std::function<void(const std::uint8_t&, gui::Window&, gui::App&)>>(
        [editor = std::move(editor), body = std::move(body)](const std::uint8_t& value, gui::Window& window,
                                                             gui::App& app) {
            // A released editor: "entity released" is dropped.
            (void)update_editor(editor, window, app, [&](Editor& e, gui::Window& w, EditorContext& cx) {
                body(e, value, w, cx);
                cx.notify();
            });
        });
}

// A change of each selected item (groups walked), one step when anything changed.
OptionClick on_selection(gui::WeakEntity<Editor> editor, doc::UndoText label,
                         std::function<items::ItemChange(std::uint8_t)> change) {
    return on_editor(std::move(editor),
                     [label, change = std::move(change)](Editor& e, std::uint8_t value, gui::Window& window,
                                                         EditorContext& cx) {
                         const std::vector<model::Id> ids = selection_ids(e);
                         edit_selected_objects(e, window, cx, label, ids, change(value));
                     });
}

model::Paint gradient_to_paper(model::ColorRef from) {
    return model::Gradient{.kind = model::GradientKind::Linear,
                           .angle = 270.0f,
                           .stops = {{0.0f, std::move(from)}, {1.0f, model::SwatchRef{kPaperSwatch}}}};
}

}  // namespace

OptionClick ctx_transform_chosen(gui::WeakEntity<Editor> editor) {
    return on_editor(std::move(editor), [](Editor& e, std::uint8_t mode, gui::Window&, EditorContext& cx) {
        workspace::choose_transform_mode(e, mode, cx);
    });
}

OptionClick ctx_shape_chosen(gui::WeakEntity<Editor> editor) {
    return on_editor(std::move(editor), [](Editor& e, std::uint8_t shape, gui::Window&, EditorContext& cx) {
        workspace::choose_shape_kind(e, shape, cx);
    });
}

OptionClick ctx_align_chosen(gui::WeakEntity<Editor> editor) {
    return on_editor(std::move(editor), &text::set_alignment);
}

OptionClick para_align_chosen(gui::WeakEntity<Editor> editor) {
    return on_editor(std::move(editor), &text::set_alignment);
}

OptionClick pic_fit_chosen(gui::WeakEntity<Editor> editor) {
    return on_editor(std::move(editor),
                     [](Editor& e, std::uint8_t kind, gui::Window& window, EditorContext& cx) {
                         commands::fit_content(e, window, cx, kind);
                     });
}

void convert_fill_kind(model::Document& document, model::Id id, bool gradient) {
    model::Item* item = model::find_layout_item_mut(document, id);
    if (!item) return;
    const auto look = layout::compose::resolve_object_style(document.styles.objects, *item);
    const bool none = !look.fill || std::holds_alternative<model::NoPaint>(*look.fill);
    if (none && !gradient) return;
    const model::Paint paint =
        none ? gradient_to_paper(model::SwatchRef{kBlackSwatch}) : switch_paint_kind(*look.fill, gradient);
    model::visit_objects_mut(*item, items::fill_change(paint));
}

OptionClick obj_fill_kind_chosen(gui::WeakEntity<Editor> editor) {
    return on_editor(
        std::move(editor), [](Editor& e, std::uint8_t kind, gui::Window& window, EditorContext& cx) {
            const std::vector<model::Id> ids = selection_ids(e);
            object_edit(e, window, cx, &texts::UndoTexts::undo_colour, [&](doc_format::DocumentState& state) {
                for (const model::Id id : ids) convert_fill_kind(state.layout, id, kind == 1);
                return EditResult{};
            });
        });
}

OptionClick obj_gradient_shape_chosen(gui::WeakEntity<Editor> editor) {
    return on_selection(std::move(editor), &texts::UndoTexts::undo_colour, [](std::uint8_t kind) {
        return items::gradient_kind_change(static_cast<model::GradientKind>(kind));
    });
}

OptionClick obj_dash_chosen(gui::WeakEntity<Editor> editor) {
    return on_selection(std::move(editor), &texts::UndoTexts::undo_outline, [](std::uint8_t dash) {
        return items::dash_change(static_cast<model::DashStyle>(dash));
    });
}

OptionClick obj_arrow_chosen(gui::WeakEntity<Editor> editor, bool end) {
    return on_selection(std::move(editor), &texts::UndoTexts::undo_outline, [end](std::uint8_t arrow) {
        return items::arrowhead_change(end, static_cast<model::Arrowhead>(arrow));
    });
}

OptionClick wrap_mode_chosen(gui::WeakEntity<Editor> editor) {
    return on_selection(std::move(editor), &texts::UndoTexts::undo_text_around, [](std::uint8_t mode) {
        return items::wrap_mode_change(static_cast<model::WrapMode>(mode));
    });
}

OptionClick frame_vertical_chosen(gui::WeakEntity<Editor> editor) {
    return on_selection(std::move(editor), &texts::UndoTexts::undo_frame, [](std::uint8_t vertical) {
        return items::frame_vertical_change(static_cast<model::VerticalAlign>(vertical));
    });
}

OptionClick frame_cols_chosen(gui::WeakEntity<Editor> editor) {
    return on_selection(std::move(editor), &texts::UndoTexts::undo_frame,
                        [](std::uint8_t columns) { return items::frame_columns_change(columns); });
}

OptionClick cell_align_chosen(gui::WeakEntity<Editor> editor, CellAddress address) {
    return on_editor(
        std::move(editor), [address](Editor& e, std::uint8_t kind, gui::Window& window, EditorContext& cx) {
            const auto alignment =
                static_cast<model::AlignKind>(std::min(kind, std::to_underlying(model::AlignKind::Right)));
            sheets::apply_cell_alignment(e, address, alignment, window, cx);
        });
}

OptionClick para_drop_chosen(gui::WeakEntity<Editor> editor, std::uint8_t chars) {
    return on_editor(std::move(editor),
                     [chars](Editor& e, std::uint8_t lines, gui::Window& window, EditorContext& cx) {
                         set_drop_cap(e, lines, chars, window, cx);
                     });
}

}  // namespace quirel_app::editor::options
