#pragma once

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui/entity.hpp"
#include "layout/model/color.hpp"
#include "quirel_app/editor/editor.hpp"

namespace quirel_app::editor::inspector {

// "swatch-row-{id}": the swatch's chip and name, in the advanced mode its colour model, and unless it is
// locked "swatch-del-{id}". A double click opens the swatch in the colour sheet.
gui::AnyElement swatch_row(const layout::model::Swatch& swatch, gui::WeakEntity<Editor> editor, bool advanced,
                           gui::App& app);

}  // namespace quirel_app::editor::inspector
