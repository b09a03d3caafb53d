#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "gui/window.hpp"
#include "layout/model/document.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor::sheets {

// Sets the link (none removes it) on the selected text, else on the selected objects (inside groups); commits
// "Link".
void apply_link(Editor& editor, const std::optional<layout::model::Link>& link, gui::Window& window,
                EditorContext& cx);

struct SwatchRequest {
    std::optional<std::uint64_t> edit;  // the swatch to change; none adds one
    std::string name;
    layout::model::Color color;
};

// Changes the swatch, or adds one when it is not there (any more); returns its id.
std::uint64_t put_swatch(layout::model::SwatchBook& book, const SwatchRequest& request);

// Commits "Colour".
void apply_swatch(Editor& editor, const SwatchRequest& request, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::sheets
