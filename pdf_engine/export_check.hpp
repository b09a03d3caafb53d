#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pdf_engine {

// Checks the bytes of an exported PDF: nothing when they pass, else the failure message ("not a PDF",
// or "fonts left out" when a document with stories came out without every described font embedded).
std::optional<std::string> check_exported_pdf(std::string_view bytes, bool has_stories);

}  // namespace pdf_engine
