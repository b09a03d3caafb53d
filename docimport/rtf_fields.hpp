#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace docimport {

// The web or mail address of a HYPERLINK field instruction; none for another field, a link to a place
// in the document, or a target that is no outward link.
std::optional<std::string> rtf_hyperlink_target(std::string_view instruction);

}  // namespace docimport
