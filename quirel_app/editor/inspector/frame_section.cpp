#include <string>
#include <utility>

#include "gui/div.hpp"
#include "gui_kit/toggles.hpp"
#include "layout/compose/object_style.hpp"
#include "quirel_app/editor/design/frame_controls.hpp"
#include "quirel_app/editor/inspector/inspector.hpp"
#include "quirel_app/editor/inspector/object_rows.hpp"
#include "quirel_app/editor/inspector/wrap_section.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "texts/areas/inspector_object.hpp"
#include "ui/interface_mode.hpp"

namespace quirel_app::editor::inspector {

namespace model = layout::model;

namespace {

using texts::InspectorObjectTexts;

std::pair<std::string, std::string> tip(std::string_view title, std::string_view description) {
    return {std::string(title), std::string(description)};
}

gui::AnyElement along_the_shape(const model::PathText& path, model::Id id, doc_format::Units unit,
                                EditorContext& cx) {
    gui::App& app = cx.app();
    const InspectorObjectTexts& text = texts::current_texts<InspectorObjectTexts>();
    return widgets::section_title(std::string(text.inspobj_along_shape), app)
        .child(widgets::labeled_num_row(std::string(text.inspobj_starts_at),
                                        plain_number("path-start", path.start * 100.0, "%", 0,
                                                     design::path_start_changed(cx.weak_entity(), id),
                                                     tip(text.inspobj_starts_at, text.inspobj_starts_at_tip)),
                                        app))
        .child(widgets::labeled_num_row(
            std::string(text.inspobj_distance_from_edge),
            length_number("path-lift", path.shift, unit,
                          design::path_lift_changed(cx.weak_entity(), unit, id),
                          tip(text.inspobj_distance_from_edge, text.inspobj_distance_tip)),
            app))
        .child(gui_kit::switch_toggle("path-flip", path.flip, std::string(text.inspobj_other_side),
                                      [flip = design::path_flip_clicked(cx.weak_entity(), id)](
                                          bool, gui::Window& window, gui::App& a) { flip(window, a); }))
        .into_element();
}

}  // namespace

std::optional<gui::AnyElement> frame_section(Editor& editor, const model::Item& item, gui::Window&,
                                             EditorContext& cx) {
    const model::TextFrame* frame = model::as_text_frame(item);
    const doc_format::DocumentState* state = view_document(editor);
    if (!frame || !state || !editor.current()) return std::nullopt;
    const doc_format::Units unit = state->settings->units;
    if (frame->path) return along_the_shape(*frame->path, item.id, unit, cx);

    gui::App& app = cx.app();
    const InspectorObjectTexts& text = texts::current_texts<InspectorObjectTexts>();
    const gui::WeakEntity<Editor> handle = cx.weak_entity();
    const auto look = layout::compose::resolve_object_style(state->layout.styles.objects, item);
    // The segments offer one to four columns; a frame with more marks none.
    const std::uint8_t columns = frame->columns <= 4 ? static_cast<std::uint8_t>(frame->columns) : 0;
    auto section =
        widgets::section_title(std::string(text.inspobj_frame), app)
            .child(widgets::labeled_element_row(
                std::string(text.inspobj_columns),
                option_row(widgets::OptionSet::frame_2, columns, options::frame_cols_chosen(handle), app),
                app))
            .child(
                widgets::labeled_num_row(std::string(text.inspobj_column_gap),
                                         length_number("frame-gutter", frame->gutter, unit,
                                                       design::frame_gutter_changed(handle, unit, item.id)),
                                         app))
            .child(widgets::labeled_num_row(
                std::string(text.inspobj_inner_margin),
                length_number("frame-inset", look.inset.top, unit,
                              design::frame_inset_changed(handle, unit, item.id),
                              tip(text.inspobj_inner_margin, text.inspobj_inner_margin_tip)),
                app))
            .child(widgets::labeled_element_row(
                std::string(text.inspobj_text_sits),
                option_row(widgets::OptionSet::frame_1, static_cast<std::uint8_t>(frame->vertical),
                           options::frame_vertical_chosen(handle), app),
                app))
            .child(gui_kit::switch_toggle(
                "frame-auto", frame->auto_height, std::string(text.inspobj_grow_to_fit),
                design::frame_flag_toggled(handle, design::FrameFlag::AutoHeight, item.id)));
    if (frame->columns > 1 || ui::interface_mode(app) != 0)
        std::move(section).child(
            gui_kit::switch_toggle("frame-balance", frame->balance, std::string(text.inspobj_even_columns),
                                   design::frame_flag_toggled(handle, design::FrameFlag::Balance, item.id)));
    std::move(section).child(wrap_section(editor, item.id, look.wrap.mode, look.wrap.offset.top, cx));
    return std::move(section).into_element();
}

}  // namespace quirel_app::editor::inspector
