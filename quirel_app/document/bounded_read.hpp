#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <vector>

#include "base/regular_file.hpp"
#include "doc/open_error.hpp"
#include "quirel_app/document/open_refusal.hpp"

namespace quirel_app::document {

// A whole file, judged by its size before a byte is read: above `limit`, or grown past it while read, it
// is `TooLarge`. A file that cannot be opened or read is `Unreadable` with the system's message, or
// `failure` when one is given.
template <typename Byte>
std::expected<std::vector<Byte>, doc::OpenErrorKind> read_bounded_file(
    const std::filesystem::path& path, std::uint64_t limit,
    std::optional<doc::OpenErrorKind> failure = std::nullopt) {
    auto bytes = base::read_file_bounded<Byte>(path, limit);
    if (bytes) return std::move(*bytes);
    if (bytes.error().too_large) return std::unexpected(doc::OpenErrorKind::too_large());
    if (failure) return std::unexpected(*failure);
    return std::unexpected(doc::OpenErrorKind::unreadable(io_error_text(std::move(bytes.error().file))));
}

}  // namespace quirel_app::document
