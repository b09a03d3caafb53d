#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "doc/recovery_info.hpp"
#include "doc/session_lock.hpp"

namespace doc {

// One piece of kept work found in a session folder.
struct RecoveryEntry {
    std::filesystem::path folder;    // the session folder listed
    std::filesystem::path document;  // the journal folder or the PDF copy
    std::filesystem::path info;      // the record's file
    std::string name;
    std::optional<std::filesystem::path> original;
    std::int64_t saved_at = 0;

    bool has_journal() const { return document.extension() == ".journal"; }
    friend bool operator==(const RecoveryEntry&, const RecoveryEntry&) = default;
};

// This instance's own session folder with its lock held, once the start-up has claimed one.
struct RecoveryFolder {
    std::filesystem::path path;
    SessionLock lock;
};

// The process-wide cell. Installing replaces what was there and gives it back (released by its
// caller); until something is installed, writing and discarding do nothing.
std::optional<RecoveryFolder> install_recovery_folder(std::optional<RecoveryFolder> folder);
std::optional<std::filesystem::path> recovery_folder();

// "{n}.json" in the session folder, written through "{n}.json.tmp" and renamed; failures are dropped.
void write_recovery_info(const std::filesystem::path& session_folder, std::int32_t n,
                         const RecoveryInfo& info);
void write_recovery_info(std::int32_t n, const RecoveryInfo& info);

// Removes "{n}.json", "{n}.pdf" and the folder "{n}.journal", each failure dropped.
void discard_recovery_files(const std::filesystem::path& session_folder, std::int32_t n);
void discard_recovery_files(std::int32_t n);

// The readable entries of one session folder: the older "info.json" with "document.pdf" first, then
// "{n}.json" records beside a "{n}.journal" or a "{n}.pdf", in the order the folder lists them.
std::vector<RecoveryEntry> list_recovery_entries(const std::filesystem::path& session_folder);

// Deletes the entry's record and document, and the session folder with it when nothing is left.
void remove_recovery_entry(const RecoveryEntry& entry);

}  // namespace doc
