#pragma once

#include <expected>
#include <filesystem>
#include <string_view>

#include "pdf_engine/errors.hpp"

namespace pdf_engine {

// Writes the bytes to a temporary sibling, flushes it and renames it over the target; a failure leaves
// the target as it was and no temporary file behind. A target without write permission is refused,
// and so is a folder reached through another user's link.
std::expected<void, PdfError> write_file_replacing(const std::filesystem::path& target,
                                                   std::string_view bytes);

}  // namespace pdf_engine
