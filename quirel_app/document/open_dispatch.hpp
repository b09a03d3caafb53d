#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>

#include "doc/autosave.hpp"
#include "doc/open_error.hpp"
#include "layout/compose/composition_cache.hpp"

namespace quirel_app::document {

// IDML packages are looked at only up to this size; they are read whole.
inline constexpr std::uint64_t idml_size_limit = 536870912;

// Opens a file as an editing session, by its extension alone: a document file, an IDML package or a
// text document. Runs to its end on the calling thread and leaves nothing open behind it. A text
// document is flowed onto its pages with `context` when given, which then holds its composition.
std::expected<doc::DocumentSession, doc::OpenErrorKind> open_file_dispatch(
    const std::filesystem::path& path, layout::compose::LayoutContext* context = nullptr);

}  // namespace quirel_app::document
