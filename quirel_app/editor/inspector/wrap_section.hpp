#pragma once

#include "gui/element.hpp"
#include "layout/model/ids.hpp"
#include "layout/model/item.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor::inspector {

// "Text around it" with the four wrap modes and, unless the mode is None, "wrap-gap" in the document's
// unit as it is when drawn.
gui::AnyElement wrap_section(const Editor& editor, layout::model::Id item, layout::model::WrapMode mode,
                             double gap, EditorContext& cx);

}  // namespace quirel_app::editor::inspector
