#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "base/regular_file.hpp"
#include "texts/areas/document.hpp"

namespace quirel_app::editor {

// The whole file at `path` of at most `limit` bytes, or the sentence a toast shows: the system's reason,
// or that the file is too large.
template <typename Byte>
std::expected<std::vector<Byte>, std::string> read_file_or_reason(const std::filesystem::path& path,
                                                                  std::uint64_t limit) {
    auto bytes = base::read_file_bounded<Byte>(path, limit);
    if (bytes) return std::move(*bytes);
    if (bytes.error().too_large)
        return std::unexpected(
            std::string(texts::current_texts<texts::DocumentTexts>().open_error_too_large));
    return std::unexpected(std::move(bytes.error().file.text));
}

}  // namespace quirel_app::editor
