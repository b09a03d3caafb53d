#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "layout/model/text_props.hpp"

#include "quirel_app/editor/design/editor_closures.hpp"

// The Design tab's text area: quick styles, the spacing fields, the text look toggles and the colour chips.
namespace quirel_app::editor::design {

// "quick-{}": the paragraph style; an Option click also clears local formatting.
Click on_quick_style(gui::WeakEntity<Editor> editor, std::string style);

NumChange text_size_changed(gui::WeakEntity<Editor> editor);
// Leading 1..2000, tracking -500..2000, baseline shift -500..500; a bare caret changes its paragraph.
NumChange text_leading_changed(gui::WeakEntity<Editor> editor);
NumChange text_tracking_changed(gui::WeakEntity<Editor> editor);
NumChange text_shift_changed(gui::WeakEntity<Editor> editor);

// The setters of "t-strike", "t-caps", "t-small-caps", "t-sup" and "t-sub".
enum class TextLook : std::uint8_t { Strike, Caps, SmallCaps, Superscript, Subscript };

// Writes one look's value into a run's settings.
void set_text_look(layout::model::CharProps& props, TextLook look, bool on);
// `setter(props, value)` on every run of the selected text: one "Text look" step, none without text.
void apply_char_setting(Editor& editor, const std::function<void(layout::model::CharProps&, bool)>& setter,
                        bool value, gui::Window& window, EditorContext& cx);

// The runs take the opposite of the state the button shows.
Click on_text_toggle(gui::WeakEntity<Editor> editor, TextLook look, bool shown);
// "text-colour-{}": the runs take the swatch; the colour task is ticked whatever happened.
Click on_text_colour_chip(gui::WeakEntity<Editor> editor, std::uint64_t swatch);

}  // namespace quirel_app::editor::design
