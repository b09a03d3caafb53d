#pragma once

#include <memory>
#include <string>
#include <vector>

#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor {

// The installed font families the editor offers, once per editor: duplicates and case repeats merged,
// in plain character order.
std::shared_ptr<const std::vector<std::string>> font_family_names(Editor& editor);

// The list's order and merging, for the names a font scan gave.
std::vector<std::string> sorted_family_names(std::vector<std::string> names);

}  // namespace quirel_app::editor
