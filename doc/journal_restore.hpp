#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <vector>

#include "doc/package_reader.hpp"
#include "doc/project_file_error.hpp"

namespace doc {

inline constexpr std::uint64_t journal_state_limit = 553'648'128;    // 528 MiB
inline constexpr std::uint64_t journal_chunk_limit = 2'147'483'648;  // 2 GiB a chunk
inline constexpr std::uint64_t journal_chunks_total_limit = 4'294'967'296;
inline constexpr std::size_t journal_chunk_count_limit = 200'000;

// A whole file of at most `limit` bytes, its buffer reserved once at the file's size.
std::expected<std::vector<std::uint8_t>, ProjectFileError> read_file_bounded(
    const std::filesystem::path& path, std::uint64_t limit);

// Reads an autosave journal folder back into contents checked as strictly as a document file's:
// the state's manifest, document and parts, and every chunk it names against its id.
std::expected<VerifiedPackage, ProjectFileError> read_journal(const std::filesystem::path& journal_folder);

}  // namespace doc
