#include <algorithm>
#include <vector>

#include "layout/model/item_copy.hpp"
#include "layout/model/item_edit.hpp"
#include "layout/model/item_lookup.hpp"
#include "layout/model/item_remove.hpp"
#include "quirel_app/editor/commands/arrangement.hpp"
#include "quirel_app/editor/commands/combine.hpp"
#include "quirel_app/editor/commands/picture_fit.hpp"
#include "quirel_app/editor/commands/prompt_edits.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/handlers/frame.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/handlers/item_visitors.hpp"
#include "quirel_app/editor/sheets/numbers_sheet.hpp"
#include "texts/areas/undo.hpp"
#include "texts/catalogue.hpp"
#include "texts/plural.hpp"
#include "texts/plural_catalogue.hpp"

namespace quirel_app::editor {

namespace model = layout::model;
using commands::AlignKind;
using commands::ArrangeMode;
using commands::CombineOp;

#define FOLVANE_FORWARD(type, handler, call)                                                    \
    void handler(Editor& editor, const quirel::type&, gui::Window& window, EditorContext& cx) { \
        call;                                                                                   \
    }

FOLVANE_FORWARD(AlignLeft, on_align_left, commands::align_objects(editor, window, cx, AlignKind::Left, false))
FOLVANE_FORWARD(AlignHCenter, on_align_h_center,
                commands::align_objects(editor, window, cx, AlignKind::CentreAcross, false))
FOLVANE_FORWARD(AlignRight, on_align_right,
                commands::align_objects(editor, window, cx, AlignKind::Right, false))
FOLVANE_FORWARD(AlignTop, on_align_top, commands::align_objects(editor, window, cx, AlignKind::Top, false))
FOLVANE_FORWARD(AlignVCenter, on_align_v_center,
                commands::align_objects(editor, window, cx, AlignKind::CentreDown, false))
FOLVANE_FORWARD(AlignBottom, on_align_bottom,
                commands::align_objects(editor, window, cx, AlignKind::Bottom, false))
FOLVANE_FORWARD(DistributeH, on_distribute_h, commands::distribute_objects(editor, window, cx, true))
FOLVANE_FORWARD(DistributeV, on_distribute_v, commands::distribute_objects(editor, window, cx, false))
FOLVANE_FORWARD(SendToBack, on_send_to_back,
                commands::arrange_objects(editor, window, cx, ArrangeMode::ToBack, 0))
FOLVANE_FORWARD(BringToFront, on_bring_to_front,
                commands::arrange_objects(editor, window, cx, ArrangeMode::ToFront, 0))
FOLVANE_FORWARD(BringForward, on_bring_forward,
                commands::arrange_objects(editor, window, cx, ArrangeMode::ByStep, 1))
FOLVANE_FORWARD(SendBackward, on_send_backward,
                commands::arrange_objects(editor, window, cx, ArrangeMode::ByStep, -1))
FOLVANE_FORWARD(RotateCw, on_rotate_cw, commands::rotate_objects(editor, window, cx, -90.0))
FOLVANE_FORWARD(RotateCcw, on_rotate_ccw, commands::rotate_objects(editor, window, cx, 90.0))
FOLVANE_FORWARD(Rotate180, on_rotate180, commands::rotate_objects(editor, window, cx, 180.0))
FOLVANE_FORWARD(FlipHorizontal, on_flip_horizontal, commands::flip_objects(editor, window, cx, true))
FOLVANE_FORWARD(FlipVertical, on_flip_vertical, commands::flip_objects(editor, window, cx, false))
FOLVANE_FORWARD(FitFill, on_fit_fill, commands::fit_content(editor, window, cx, 1))
FOLVANE_FORWARD(FitContent, on_fit_content, commands::fit_content(editor, window, cx, 2))
FOLVANE_FORWARD(CenterContent, on_center_content, commands::fit_content(editor, window, cx, 3))
FOLVANE_FORWARD(FitFrame, on_fit_frame,
                commands::fit_content(editor, window, cx, commands::fit_frame_to_picture))
FOLVANE_FORWARD(ShapesUnite, on_shapes_unite, commands::combine_shapes(editor, window, cx, CombineOp::Unite))
FOLVANE_FORWARD(ShapesMinusFront, on_shapes_minus_front,
                commands::combine_shapes(editor, window, cx, CombineOp::MinusFront))
FOLVANE_FORWARD(ShapesIntersect, on_shapes_intersect,
                commands::combine_shapes(editor, window, cx, CombineOp::Intersect))
FOLVANE_FORWARD(ShapesExclude, on_shapes_exclude,
                commands::combine_shapes(editor, window, cx, CombineOp::Exclude))
FOLVANE_FORWARD(ShapesMinusBack, on_shapes_minus_back,
                commands::combine_shapes(editor, window, cx, CombineOp::MinusBack))

#undef FOLVANE_FORWARD

void on_group(Editor& editor, const quirel::Group&, gui::Window& window, EditorContext& cx) {
    if (!document_open(editor)) return;
    const std::vector<model::Id> ids = selection_ids(editor);
    object_edit_selecting(
        editor, window, cx, undo_label(&texts::UndoTexts::objcmd_undo_group),
        [&](doc_format::DocumentState& state, std::optional<std::vector<model::Id>>& selection) {
            if (const auto group = group_items(state.layout, ids)) selection = std::vector<model::Id>{*group};
            return EditResult{};
        });
}

void on_ungroup(Editor& editor, const quirel::Ungroup&, gui::Window& window, EditorContext& cx) {
    if (!document_open(editor)) return;
    const std::vector<model::Id> ids = selection_ids(editor);
    object_edit_selecting(
        editor, window, cx, undo_label(&texts::UndoTexts::objcmd_undo_ungroup),
        [&](doc_format::DocumentState& state, std::optional<std::vector<model::Id>>& selection) {
            selection = ungroup_items(state.layout, ids);
            return EditResult{};
        });
}

void on_lock(Editor& editor, const quirel::Lock&, gui::Window& window, EditorContext& cx) {
    if (!document_open(editor)) return;
    const std::vector<model::Id> ids = selection_ids(editor);
    object_edit_selecting(
        editor, window, cx, undo_label(&texts::UndoTexts::objcmd_undo_lock),
        [&](doc_format::DocumentState& state, std::optional<std::vector<model::Id>>& selection) {
            for (const model::Id id : ids)
                if (model::Item* item = model::find_layout_item_mut(state.layout, id))
                    model::visit_objects_mut(*item, lock_item);
            selection = std::vector<model::Id>{};
            return EditResult{};
        });
}

void on_unlock_all(Editor& editor, const quirel::UnlockAll&, gui::Window& window, EditorContext& cx) {
    if (!document_open(editor)) return;
    const std::size_t page = editor.current()->current_page;
    object_edit(editor, window, cx, undo_label(&texts::UndoTexts::objcmd_undo_unlock),
                [&](doc_format::DocumentState& state) {
                    if (page >= state.layout.pages.size()) return EditResult{};
                    const bool any_locked =
                        std::ranges::any_of(*state.layout.pages[page].items, model::holds_locked_item);
                    if (!any_locked) return EditResult{};
                    for (model::Item& item : state.layout.pages.make_mut(page).items.make_mut())
                        model::visit_objects_mut(item, unlock_item);
                    return EditResult{};
                });
}

void on_clear_transform(Editor& editor, const quirel::ClearTransform&, gui::Window& window,
                        EditorContext& cx) {
    if (!document_open(editor)) return;
    const std::vector<model::Id> ids = selection_ids(editor);
    object_edit(editor, window, cx, undo_label(&texts::UndoTexts::undo_turn),
                [&](doc_format::DocumentState& state) {
                    for (const model::Id id : ids) {
                        const model::Item* found = find_document_item(state.layout, id);
                        if (!found) continue;
                        bool any = false;
                        model::visit_objects(*found, [&](const model::Item& i) {
                            any |= !model::as_group(i) && !i.transform.is_identity();
                        });
                        if (!any) continue;  // leaves the list shared
                        model::Item* item = model::find_layout_item_mut(state.layout, id);
                        model::visit_objects_mut(*item, clear_item_transform);
                        model::update_group_bounds(*item);
                    }
                    return EditResult{};
                });
}

void on_shear(Editor& editor, const quirel::Shear&, gui::Window& window, EditorContext& cx) {
    if (!document_open(editor) || selection_ids(editor).empty()) return;
    const auto& text = texts::current_texts<texts::Catalogue>();
    sheets::NumbersSheet sheet;
    sheet.title = std::string(text.objcmd_slant_title);
    sheet.fields.push_back({std::string(text.objcmd_angle), 10.0, "°", 1});
    sheet.apply_label = std::string(text.objcmd_apply);
    sheet.on_apply = sheets::deferred_apply(
        editor, cx, [](Editor& e, std::span<const double> values, gui::Window& w, EditorContext& ecx) {
            commands::slant_selection(e, values, w, ecx);
        });
    sheets::open_numbers_sheet(editor, std::move(sheet), window, cx);
}

void on_step_repeat(Editor& editor, const quirel::StepRepeat&, gui::Window& window, EditorContext& cx) {
    if (!document_open(editor) || selection_ids(editor).empty()) return;
    const auto& text = texts::current_texts<texts::Catalogue>();
    const doc_format::Units units = current_step_document(editor)->settings->units;
    const auto unit = static_cast<std::uint8_t>(units);
    static constexpr std::uint16_t decimals[] = {1, 2, 2, 1, 1};
    const double across = 10.0 * commands::points_per_unit(0) / commands::points_per_unit(unit);
    sheets::NumbersSheet sheet;
    sheet.title = std::string(text.objcmd_step_title);
    sheet.description = std::string(text.objcmd_step_description);
    static constexpr std::string_view unit_texts[] = {"mm", "cm", "in", "pt", "pc"};
    const std::string unit_text(unit < std::size(unit_texts) ? unit_texts[unit] : "pt");
    const std::uint16_t places = unit < std::size(decimals) ? decimals[unit] : 1;
    sheet.fields = {{std::string(text.sheet_row_how_many), 3.0, std::nullopt, 0},
                    {std::string(text.objcmd_across), across, unit_text, places},
                    {std::string(text.objcmd_down), 0.0, unit_text, places}};
    sheet.apply_label = std::string(text.objcmd_apply);
    sheet.on_apply = sheets::deferred_apply(
        editor, cx, [unit](Editor& e, std::span<const double> values, gui::Window& w, EditorContext& ecx) {
            commands::step_and_repeat(e, values, unit, w, ecx);
        });
    sheets::open_numbers_sheet(editor, std::move(sheet), window, cx);
}

void on_duplicate(Editor& editor, const quirel::Duplicate&, gui::Window& window, EditorContext& cx) {
    if (!document_open(editor)) return;
    const std::vector<model::Id> ids = selection_ids(editor);
    object_edit_selecting(
        editor, window, cx, undo_label(&texts::UndoTexts::undo_duplicate),
        [&](doc_format::DocumentState& state, std::optional<std::vector<model::Id>>& selection) {
            if (!ids.empty()) selection = model::duplicate_items(state.layout, ids, 12.0, 12.0);
            return EditResult{};
        });
}

void on_delete(Editor& editor, const quirel::Delete&, gui::Window& window, EditorContext& cx) {
    if (!document_open(editor)) return;
    const std::vector<model::Id> ids = selection_ids(editor);
    if (ids.empty()) return;
    const auto& plurals = texts::current_texts<texts::PluralCatalogue>();
    object_edit_selecting(
        editor, window, cx, undo_label(&texts::UndoTexts::objcmd_undo_delete),
        [&](doc_format::DocumentState& state, std::optional<std::vector<model::Id>>& selection) {
            model::remove_items(state.layout, ids);
            selection = std::vector<model::Id>{};
            return EditResult{};
        });
    if (ids.size() > 1)
        show_refusal(texts::plural_text(plurals.deleted_items, static_cast<std::uint32_t>(ids.size())),
                     cx.app());
}

}  // namespace quirel_app::editor
