#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pdf_engine {

// Gives distinct font objects that share a BaseFont name distinct names, appended as an incremental
// update; nothing when the bytes are to be used unchanged. Never fails.
std::optional<std::string> repair_font_names(std::string_view bytes);

}  // namespace pdf_engine
