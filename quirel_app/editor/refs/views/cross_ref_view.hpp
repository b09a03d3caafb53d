#pragma once

#include "quirel_app/editor/handlers/text_sheets.hpp"

namespace quirel_app::editor::refs {

// What "Insert" puts at the caret: the target with the pattern of the format in the interface language
// of the moment; "{text}" alone in every language.
layout::model::CrossRef cross_ref_of(const ReferenceTarget& target, std::uint8_t format);

// The anchors and headings to point at, what the reference shows, and "Insert".
gui::AnyElement cross_ref_sheet_render(CrossRefSheet& sheet, gui::Window& window,
                                       gui::Context<CrossRefSheet>& cx);

}  // namespace quirel_app::editor::refs
