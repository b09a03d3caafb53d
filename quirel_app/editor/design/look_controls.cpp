#include "quirel_app/editor/design/look_controls.hpp"

#include <array>

#include "quirel_app/editor/actions/catalogue.hpp"
#include "quirel_app/editor/commands/arrangement.hpp"
#include "quirel_app/editor/items/box_changes.hpp"
#include "quirel_app/editor/numbers.hpp"
#include "quirel_app/editor/object_edits.hpp"
#include "texts/areas/undo.hpp"
#include "texts/catalogue.hpp"

namespace quirel_app::editor::design {

namespace {

using ItemsBody = void (*)(Editor&, gui::Window&, EditorContext&, std::span<const Id>, double);

NumChange items_number(gui::WeakEntity<Editor> editor, Ids ids, ItemsBody body, double factor = 1.0) {
    return editor_number(std::move(editor),
                         [ids = std::move(ids), body, factor](Editor& e, double value, gui::Window& window,
                                                              EditorContext& cx) {
                             body(e, window, cx, ids, value * factor);
                         });
}

Toggle items_toggle(gui::WeakEntity<Editor> editor, Ids ids, items::ItemChange (*change)(bool),
                    doc::UndoText label) {
    return editor_toggle(std::move(editor), [ids = std::move(ids), change, label](
                                                Editor& e, bool on, gui::Window& window, EditorContext& cx) {
        apply_object_change(e, window, cx, ids, change(on), label);
    });
}

}  // namespace

NumChange fill_tint_changed(gui::WeakEntity<Editor> editor, Ids ids) {
    return items_number(std::move(editor), std::move(ids), &set_fill_strength);
}

NumChange gradient_angle_changed(gui::WeakEntity<Editor> editor, Ids ids) {
    return items_number(std::move(editor), std::move(ids), &set_gradient_angle);
}

NumChange stroke_width_changed(gui::WeakEntity<Editor> editor, Ids ids) {
    return items_number(std::move(editor), std::move(ids), &set_outline_width);
}

NumChange corner_radius_changed(gui::WeakEntity<Editor> editor, doc_format::Units unit, Ids ids) {
    return items_number(std::move(editor), std::move(ids), &set_corner_radius, points_per_unit(unit));
}

NumChange opacity_changed(gui::WeakEntity<Editor> editor, Ids ids) {
    return items_number(std::move(editor), std::move(ids), &set_opacity);
}

Select blend_chosen(gui::WeakEntity<Editor> editor, Ids ids, layout::model::BlendMode blend) {
    return editor_select(std::move(editor),
                         [ids = std::move(ids), blend](Editor& e, gui::Window& window, EditorContext& cx) {
                             set_items_blend(e, window, cx, ids, blend);
                         });
}

std::string_view blend_mode_name(layout::model::BlendMode blend) {
    using texts::Catalogue;
    static constexpr std::array<std::string_view Catalogue::*, 16> kNames{
        &Catalogue::design_blend_normal,       &Catalogue::design_blend_multiply,
        &Catalogue::design_blend_screen,       &Catalogue::design_blend_overlay,
        &Catalogue::design_blend_darken,       &Catalogue::design_blend_lighten,
        &Catalogue::design_blend_colour_dodge, &Catalogue::design_blend_colour_burn,
        &Catalogue::design_blend_soft_light,   &Catalogue::design_blend_hard_light,
        &Catalogue::design_blend_difference,   &Catalogue::design_blend_exclusion,
        &Catalogue::design_blend_hue,          &Catalogue::design_blend_saturation,
        &Catalogue::design_blend_colour,       &Catalogue::design_blend_luminosity};
    const auto mode = static_cast<std::size_t>(blend);
    return mode < kNames.size() ? texts::current_texts<Catalogue>().*kNames[mode] : std::string_view();
}

std::vector<gui_kit::MenuItem> blend_menu(const gui::WeakEntity<Editor>& editor, const Ids& ids) {
    std::vector<gui_kit::MenuItem> menu;
    for (std::uint8_t mode = 0; mode < 16; ++mode) {
        const auto blend = static_cast<layout::model::BlendMode>(mode);
        gui_kit::MenuItem item;
        item.label = std::string(blend_mode_name(blend));
        item.on_select = blend_chosen(editor, ids, blend);
        menu.push_back(std::move(item));
    }
    return menu;
}

Toggle shadow_toggled(gui::WeakEntity<Editor> editor, Ids ids) {
    return editor_toggle(std::move(editor),
                         [ids = std::move(ids)](Editor& e, bool on, gui::Window& window, EditorContext& cx) {
                             set_items_shadow_on(e, window, cx, ids, on);
                         });
}

Toggle soft_edges_toggled(gui::WeakEntity<Editor> editor, Ids ids) {
    return items_toggle(std::move(editor), std::move(ids), &items::soft_edge_switch_change,
                        &texts::UndoTexts::undo_soft_edges);
}

NumChange soft_width_changed(gui::WeakEntity<Editor> editor, doc_format::Units unit, Ids ids) {
    return editor_number(
        std::move(editor), [ids = std::move(ids), factor = points_per_unit(unit)](
                               Editor& e, double value, gui::Window& window, EditorContext& cx) {
            apply_object_change(e, window, cx, ids, items::soft_edge_width_change(value * factor),
                                &texts::UndoTexts::undo_soft_edges);
        });
}

Toggle fade_toggled(gui::WeakEntity<Editor> editor, Ids ids) {
    return items_toggle(std::move(editor), std::move(ids), &items::fade_switch_change,
                        &texts::UndoTexts::undo_fade);
}

Select action_clicked(gui::BoxedAction action) {
    return [action = std::move(action)](gui::Window& window, gui::App& app) {
        // A window that does not handle it now: nothing happens.
        (void)window.dispatch_erased_action(action.type(), action.data(), app);
    };
}

Select front_clicked() {
    return action_clicked(gui::BoxedAction::of(quirel::BringToFront{}));
}
Select back_clicked() {
    return action_clicked(gui::BoxedAction::of(quirel::SendToBack{}));
}
Select lock_clicked() {
    return action_clicked(gui::BoxedAction::of(quirel::Lock{}));
}
Select place_clicked() {
    return action_clicked(gui::BoxedAction::of(quirel::Place{}));
}
Select fit_frame_clicked() {
    return action_clicked(gui::BoxedAction::of(quirel::FitFrame{}));
}
Select doc_setup_clicked() {
    return action_clicked(gui::BoxedAction::of(quirel::DocumentSetup{}));
}

Select on_center_on_page(gui::WeakEntity<Editor> editor) {
    return editor_select(std::move(editor), [](Editor& e, gui::Window& window, EditorContext& cx) {
        commands::align_objects(e, window, cx, commands::AlignKind::CentreAcross, true);
    });
}

}  // namespace quirel_app::editor::design
