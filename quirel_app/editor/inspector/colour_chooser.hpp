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

// The chips that pick one of the items' colours: no colour (fills and outlines only), each swatch, and a
// picker for any other colour. A swatch's chip stays marked at any tint; a gradient marks none.
gui::AnyElement colour_chooser(std::string prefix, const std::optional<layout::model::Paint>& current,
                               const layout::model::Document& document, std::vector<layout::model::Id> items,
                               PaintTarget target, gui::WeakEntity<Editor> editor, gui::App& app);

}  // namespace quirel_app::editor::inspector
