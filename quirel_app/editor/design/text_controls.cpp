#include "quirel_app/editor/design/text_controls.hpp"

#include <algorithm>
#include <limits>

#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/design/text_walks.hpp"
#include "quirel_app/editor/text/paragraph_edits.hpp"
#include "quirel_app/editor/text/text_attributes.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::design {

using layout::model::CharProps;

Click on_quick_style(gui::WeakEntity<Editor> editor, std::string style) {
    return editor_click(std::move(editor),
                        [style = std::move(style)](Editor& e, const gui::ClickEvent& event,
                                                   gui::Window& window, EditorContext& cx) {
                            text::apply_text_style(e, style, option_click(event), window, cx);
                        });
}

NumChange text_size_changed(gui::WeakEntity<Editor> editor) {
    return editor_number(std::move(editor),
                         [](Editor& e, double size, gui::Window& window, EditorContext& cx) {
                             text::set_type_size(e, static_cast<float>(size), window, cx);
                         });
}

NumChange text_leading_changed(gui::WeakEntity<Editor> editor) {
    return editor_number(std::move(editor), [](Editor& e, double leading, gui::Window& window,
                                               EditorContext& cx) { set_leading(e, leading, window, cx); });
}

NumChange text_tracking_changed(gui::WeakEntity<Editor> editor) {
    return editor_number(
        std::move(editor), [](Editor& e, double value, gui::Window& window, EditorContext& cx) {
            const float tracking = static_cast<float>(std::clamp(value, -500.0, 2000.0));
            change_selected_runs(e, window, cx, &texts::UndoTexts::undo_spacing,
                                 [tracking](CharProps& props) { props.tracking = tracking; });
        });
}

NumChange text_shift_changed(gui::WeakEntity<Editor> editor) {
    return editor_number(
        std::move(editor), [](Editor& e, double value, gui::Window& window, EditorContext& cx) {
            const float shift = static_cast<float>(std::clamp(value, -500.0, 500.0));
            change_selected_runs(e, window, cx, &texts::UndoTexts::undo_spacing,
                                 [shift](CharProps& props) { props.baseline_shift = shift; });
        });
}

void set_text_look(CharProps& props, TextLook look, bool on) {
    using layout::model::Caps;
    using layout::model::Position;
    switch (look) {
        case TextLook::Strike:
            props.strikethrough = on;
            return;
        case TextLook::Caps:
            props.caps = on ? Caps::AllCaps : Caps::Normal;
            return;
        case TextLook::SmallCaps:
            props.caps = on ? Caps::SmallCaps : Caps::Normal;
            return;
        case TextLook::Superscript:
            props.position = on ? Position::Superscript : Position::Normal;
            return;
        case TextLook::Subscript:
            props.position = on ? Position::Subscript : Position::Normal;
            return;
    }
}

void apply_char_setting(Editor& editor, const std::function<void(CharProps&, bool)>& setter, bool value,
                        gui::Window& window, EditorContext& cx) {
    change_selected_runs(editor, window, cx, &texts::UndoTexts::undo_design_text_look,
                         [&](CharProps& props) { setter(props, value); });
}

Click on_text_toggle(gui::WeakEntity<Editor> editor, TextLook look, bool shown) {
    return editor_click(std::move(editor), [look, on = !shown](Editor& e, const gui::ClickEvent&,
                                                               gui::Window& window, EditorContext& cx) {
        apply_char_setting(
            e, [look](CharProps& props, bool v) { set_text_look(props, look, v); }, on, window, cx);
    });
}

Click on_text_colour_chip(gui::WeakEntity<Editor> editor, std::uint64_t swatch) {
    return editor_click(std::move(editor), [swatch](Editor& e, const gui::ClickEvent&, gui::Window& window,
                                                    EditorContext& cx) {
        // A run's paint counts swatches from 1; 0 is the default text colour, also
        // for an id whose successor does not fit.
        const std::uint32_t paint =
            swatch < std::numeric_limits<std::uint32_t>::max() ? static_cast<std::uint32_t>(swatch + 1) : 0;
        change_selected_runs(e, window, cx, &texts::UndoTexts::undo_colour,
                             [paint](CharProps& props) { props.paint = paint; });
        mark_learned(e, learn_colour, cx.app());
    });
}

}  // namespace quirel_app::editor::design
