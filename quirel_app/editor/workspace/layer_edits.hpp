#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "layout/model/ids.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

// What the layer list asks of the editor. The list names layers by their ids as text and shows them in
// the opposite order of the document's, the last layer at the top.
namespace quirel_app::editor::workspace {

// Layer names keep at most this many characters.
inline constexpr std::size_t kLayerNameLength = 200;

// Decimal digits after an optional "+" that fit in 64 bits; none for anything else.
std::optional<layout::model::Id> parse_layer_id(std::string_view text);

// The first `count` Unicode scalar values of the text.
std::string first_characters(std::string_view text, std::size_t count);

// Makes the layer the one new items go on; an invalid id chooses none. Commits nothing.
void choose_active_layer(Editor& editor, std::string_view id, EditorContext& cx);

// Each is one step labelled "Layer"; an invalid id or a missing layer changes nothing.
void toggle_layer_visible(Editor& editor, std::string_view id, gui::Window& window, EditorContext& cx);
void toggle_layer_locked(Editor& editor, std::string_view id, gui::Window& window, EditorContext& cx);
void rename_layer(Editor& editor, std::string_view id, std::string_view name, gui::Window& window,
                  EditorContext& cx);

// A row dragged from display index `from` to `to` of a list that showed `shown` layers.
void move_layer(Editor& editor, std::size_t from, std::size_t to, std::size_t shown, gui::Window& window,
                EditorContext& cx);

}  // namespace quirel_app::editor::workspace
