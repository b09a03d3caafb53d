#pragma once

#include <variant>
#include <vector>

#include "doc_format/document_state.hpp"
#include "gui/element.hpp"
#include "gui/entity.hpp"
#include "layout/compose/object_style.hpp"
#include "layout/model/item.hpp"
#include "quirel_app/editor/editor.hpp"

// The groups of "Position and look", each the rows it appends to the section.
namespace quirel_app::editor::inspector {

// What every control of the section captures when drawn: the selection, the editor and the unit; and
// what the rows show: the first selected item's effective look.
struct ObjectShown {
    gui::WeakEntity<Editor> editor;
    const doc_format::DocumentState& state;
    const layout::model::Item& item;
    layout::compose::ResolvedAppearance look;
    std::vector<layout::model::Id> ids;
    doc_format::Units unit = doc_format::Units::Millimetres;
    bool advanced = false;
};

// A line has ends instead of a fill.
inline bool is_line(const layout::model::Item& item) {
    const auto* shape = std::get_if<layout::model::Shape>(&item.kind);
    return shape && std::holds_alternative<layout::model::Line>(*shape);
}

std::vector<gui::AnyElement> fill_group(const ObjectShown& shown, gui::App& app);
std::vector<gui::AnyElement> outline_group(const ObjectShown& shown, gui::App& app);
std::vector<gui::AnyElement> effects_group(const ObjectShown& shown, gui::App& app);

}  // namespace quirel_app::editor::inspector
