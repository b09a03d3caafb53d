#pragma once

#include <optional>
#include <string>

#include "doc_format/document_state.hpp"
#include "quirel_app/document/control_edits.hpp"
#include "quirel_app/editor/design/look_controls.hpp"
#include "quirel_app/editor/items/item_changes.hpp"
#include "quirel_app/editor/widgets/num_field.hpp"

// The object section's number rows: what `labeled_num_row` draws, with the row's change closure.
namespace quirel_app::editor::design {

struct NumRow {
    std::string label;
    widgets::NumField field;
};

// The shadow rows: without a suffix the value is a length shown in the unit with its decimals; with one
// ("%") it is shown as it stands with no decimals.
NumRow object_field_row(const Ids& ids, doc_format::Units unit, std::string id, double value,
                        std::string label, std::optional<char> suffix, items::ShadowField setter,
                        gui::WeakEntity<Editor> editor);
NumChange object_field_changed(gui::WeakEntity<Editor> editor, Ids ids, doc_format::Units unit, bool suffixed,
                               items::ShadowField setter);

// The fade rows: the value as it stands with its suffix and no decimals.
NumRow object_text_row(const Ids& ids, std::string id, std::string label, double value, std::string suffix,
                       document::FadeSetter setter, gui::WeakEntity<Editor> editor);
NumChange object_text_changed(gui::WeakEntity<Editor> editor, Ids ids, document::FadeSetter setter);

}  // namespace quirel_app::editor::design
