#include "quirel_app/editor/inspector/wrap_section.hpp"

#include <cstdint>
#include <string>
#include <utility>

#include "gui/div.hpp"
#include "quirel_app/editor/design/frame_controls.hpp"
#include "quirel_app/editor/inspector/object_rows.hpp"
#include "quirel_app/editor/numbers.hpp"
#include "quirel_app/editor/options/editor_options.hpp"
#include "quirel_app/editor/widgets/option_group.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "texts/areas/inspector_object.hpp"

namespace quirel_app::editor::inspector {

gui::AnyElement wrap_section(const Editor& editor, layout::model::Id item, layout::model::WrapMode mode,
                             double gap, EditorContext& cx) {
    gui::App& app = cx.app();
    const texts::InspectorObjectTexts& text = texts::current_texts<texts::InspectorObjectTexts>();
    const doc_format::DocumentState* state = view_document(editor);
    const doc_format::Units unit = state ? state->settings->units : doc_format::Units::Millimetres;

    auto column = gui::div().flex_col().gap(gui::px(8));
    std::move(column).child(
        widgets::labeled_element_row(std::string(text.inspobj_text_around_it),
                                     option_row(widgets::OptionSet::wrap, static_cast<std::uint8_t>(mode),
                                                options::wrap_mode_chosen(cx.weak_entity()), app),
                                     app));
    if (mode != layout::model::WrapMode::None)
        std::move(column).child(widgets::labeled_num_row(
            std::string(text.inspobj_gap),
            length_number("wrap-gap", gap, unit, design::wrap_gap_changed(cx.weak_entity(), unit, item)),
            app));
    return std::move(column).into_element();
}

}  // namespace quirel_app::editor::inspector
