#pragma once

#include <cstdint>
#include <span>

#include "gui/window.hpp"
#include "layout/model/document.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor::commands {

// The fit byte that fits the frame to its picture instead of the picture to its frame.
inline constexpr std::uint8_t fit_frame_to_picture = 255;

// Sets the fit of every picture frame among the items and their descendants, or, for 255, fits each
// selected picture frame to its picture.
void fit_items(layout::model::Document& document, std::span<const layout::model::Id> ids, std::uint8_t kind);

// "Picture fit" on the selection, one step.
void fit_content(Editor& editor, gui::Window& window, EditorContext& cx, std::uint8_t kind);

}  // namespace quirel_app::editor::commands
