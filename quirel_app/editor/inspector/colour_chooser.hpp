#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui/entity.hpp"
#include "layout/model/color.hpp"
#include "layout/model/document.hpp"
#include "layout/model/ids.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/look/appearance.hpp"

namespace quirel_app::editor::inspector {

// One row of colour chips for one colour of the items: "{prefix}-none" (fill and outline only), one chip
// per swatch in swatch-book order, selected by reference whatever the tint, and "{prefix}-other", the
// picker, opening on the current colour or white. `current` is the colour part's paint: none or no
// paint selects "-none", a solid its swatch, a gradient nothing.
gui::AnyElement colour_chooser(std::string prefix, const std::optional<layout::model::Paint>& current,
                               const layout::model::Document& document, std::vector<layout::model::Id> items,
                               PaintTarget target, gui::WeakEntity<Editor> editor, gui::App& app);

}  // namespace quirel_app::editor::inspector
