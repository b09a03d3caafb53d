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

// A whole file, judged by its size before a byte is read: above `limit` it is `TooLarge`. A file that
// cannot be opened or read is `Unreadable` with the system's message, or `failure` when one is given.
// A file grown since it was opened may come back one byte longer than `limit`.
template <typename Byte>
std::expected<std::vector<Byte>, doc::OpenErrorKind> read_bounded_file(
    const std::filesystem::path& path, std::uint64_t limit,
    std::optional<doc::OpenErrorKind> failure = std::nullopt) {
    const auto refusal = [&](base::FileError error) {
        return failure ? *failure : doc::OpenErrorKind::unreadable(io_error_text(std::move(error)));
    };
    auto file = base::RegularFile::open(path);
    if (!file) return std::unexpected(refusal(std::move(file.error())));
    if (file->size() > limit) return std::unexpected(doc::OpenErrorKind::too_large());
    auto bytes = file->template read_all<Byte>(limit);
    if (!bytes) return std::unexpected(refusal(std::move(bytes.error())));
    return std::move(*bytes);
}

}  // namespace quirel_app::document
