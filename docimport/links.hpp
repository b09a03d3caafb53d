#pragma once

#include <string_view>

namespace docimport {

// Whether a link target is kept as a hyperlink: only web and mail addresses are.
bool is_outward_link(std::string_view target);

}  // namespace docimport
