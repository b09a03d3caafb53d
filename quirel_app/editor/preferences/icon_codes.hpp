#pragma once

#include <cstdint>
#include <string_view>

namespace quirel_app::editor {

// The kit's icon for a code of the numbering that the templates and the settings pages use; "file"
// for a code the table lacks.
std::string_view icon_name(std::uint16_t code);

}  // namespace quirel_app::editor
