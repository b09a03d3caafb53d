#include "quirel_app/editor/design/value_rows.hpp"

#include "quirel_app/editor/numbers.hpp"
#include "quirel_app/editor/object_edits.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::design {

NumChange object_field_changed(gui::WeakEntity<Editor> editor, Ids ids, doc_format::Units unit, bool suffixed,
                               items::ShadowField setter) {
    const double factor = suffixed ? 1.0 : points_per_unit(unit);
    return editor_number(std::move(editor),
                         [ids = std::move(ids), factor, setter = std::move(setter)](
                             Editor& e, double value, gui::Window& window, EditorContext& cx) {
                             set_items_shadow_field(e, window, cx, ids, setter, value * factor);
                         });
}

NumRow object_field_row(const Ids& ids, doc_format::Units unit, std::string id, double value,
                        std::string label, std::optional<char> suffix, items::ShadowField setter,
                        gui::WeakEntity<Editor> editor) {
    widgets::NumField field;
    field.id = std::move(id);
    if (suffix) {
        field.value = value;
        field.suffix = std::string(1, *suffix);
        field.decimals = 0;
    } else {
        field.value = value / points_per_unit(unit);
        field.suffix = std::string(units_label(unit));
        field.decimals = units_decimals(unit);
    }
    field.on_change = object_field_changed(std::move(editor), ids, unit, suffix.has_value(), setter);
    return {std::move(label), std::move(field)};
}

NumChange object_text_changed(gui::WeakEntity<Editor> editor, Ids ids, document::FadeSetter setter) {
    return editor_number(
        std::move(editor), [ids = std::move(ids), setter = std::move(setter)](
                               Editor& e, double value, gui::Window& window, EditorContext& cx) {
            apply_object_change(
                e, window, cx, ids,
                [&](layout::model::Item& item) { document::apply_fade_setter(item, setter, value); },
                &texts::UndoTexts::undo_fade);
        });
}

NumRow object_text_row(const Ids& ids, std::string id, std::string label, double value, std::string suffix,
                       document::FadeSetter setter, gui::WeakEntity<Editor> editor) {
    widgets::NumField field;
    field.id = std::move(id);
    field.value = value;
    field.suffix = std::move(suffix);
    field.decimals = 0;
    field.on_change = object_text_changed(std::move(editor), ids, std::move(setter));
    return {std::move(label), std::move(field)};
}

}  // namespace quirel_app::editor::design
