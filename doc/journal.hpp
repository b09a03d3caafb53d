#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "doc/package_contents.hpp"
#include "doc/project_file_error.hpp"
#include "doc_format/chunk_id.hpp"
#include "doc_format/manifest.hpp"

namespace doc {

// An opened autosave journal: the folder "{n}.journal" of a session folder, and the chunk files
// already in its "chunks" folder, with their kinds.
struct JournalFolder {
    std::filesystem::path folder;
    std::map<doc_format::ChunkId, std::string> known_chunks;
};

// How one journal file reaches the disk; tests put in a writer that fails.
using FileReplacer =
    std::function<std::expected<void, SystemError>(const std::filesystem::path&, std::string_view)>;

// The journal of document session n in the session folder, created (private to the user) when
// missing. None, with a warning logged, when the folder cannot be made or listed; none without a
// session folder.
std::optional<JournalFolder> open_journal_dir(const std::optional<std::filesystem::path>& session_folder,
                                              std::int32_t n);
// The same in this instance's session folder.
std::optional<JournalFolder> open_journal_dir(std::int32_t n);

// Writes the chunks the journal lacks, then "state.json", then removes the chunk files the contents
// no longer use. A crash at any point leaves a journal whose state names only durable chunks.
std::expected<void, ProjectFileError> write_journal(JournalFolder& journal, const PackageContents& contents,
                                                    const FileReplacer& replace = {});

// Whether the journal folder holds the state of a write that got through, as a start would restore it.
bool journal_has_state(const std::filesystem::path& journal_folder);

// The text of "state.json": {"manifest":...,"document":...,"parts":{...}} without white space.
std::string journal_state_text(const doc_format::PackageManifest& manifest, const PackageContents& contents);

}  // namespace doc
