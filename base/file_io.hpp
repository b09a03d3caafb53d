#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "base/io_error.hpp"

namespace base {

// The calls every file the program writes goes through. Each retries what a signal interrupts; the
// failures give the system's error number, for the caller to name with its own operation and path.

// Writes every byte; a write that makes no progress fails with EIO.
std::expected<void, int> write_all(int fd, std::span<const std::byte> bytes);
std::expected<void, int> write_all(int fd, std::string_view bytes);
std::expected<void, int> write_all(int fd, std::span<const std::uint8_t> bytes);

// The same over a socket, without a SIGPIPE when the peer has gone.
std::expected<void, int> send_all(int fd, std::string_view bytes);

// Flushes a file's bytes to the disk.
std::expected<void, int> sync_file(int fd);

// Flushes a folder's entries, after a file was created or renamed in it.
std::expected<void, IoError> sync_directory(const std::filesystem::path& folder);

// Renames `from` over `to` in one step.
std::expected<void, IoError> rename_file(const std::filesystem::path& from, const std::filesystem::path& to);

// Renames `from` to `to` only while nothing stands at `to` (EEXIST otherwise).
std::expected<void, IoError> rename_without_replacing(const std::filesystem::path& from,
                                                      const std::filesystem::path& to);

// A hidden temporary sibling's name: "." + 6 random characters + ".tmp". Creating it exclusively and
// trying again while the name is taken is the caller's part.
std::string temporary_sibling_name();

// The folder a file lies in ("." for a bare name).
std::filesystem::path folder_of(const std::filesystem::path& file);

// What a private folder's creation makes of a symbolic link standing at the folder's own path.
enum class FinalLink : std::uint8_t { follow, refuse };

// Creates a folder and its missing ancestors, each private to the user (0700). Fails when what stands at
// the path is not a folder (nor, with `FinalLink::follow`, a link to one).
std::expected<void, IoError> create_private_folders(const std::filesystem::path& folder, FinalLink link);

}  // namespace base
