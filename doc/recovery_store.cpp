#include "doc/recovery_store.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <mutex>
#include <system_error>

#include "base/durable_file.hpp"
#include "base/log.hpp"
#include "doc/durable_replace.hpp"
#include "doc/journal_restore.hpp"
#include "doc/package_writer.hpp"

namespace doc {

namespace {

// Records are a few hundred bytes; anything far larger is not one of ours.
constexpr std::uint64_t info_file_limit = 1 << 20;

struct Cell {
    std::mutex mutex;
    std::optional<RecoveryFolder> folder;
};

Cell& cell() {
    static Cell instance;
    return instance;
}

constexpr std::string_view log_target = "doc::recovery_store";

void log_unwritten(const std::filesystem::path& target, const std::string& why) {
    base::log(base::LogLevel::Warn, log_target,
              "recovery record " + target.filename().string() + " may not be kept: " + why);
}

// One or more digits, optionally after one "+", of at most 4294967295.
bool is_session_number(std::string_view stem) {
    if (stem.starts_with('+')) stem.remove_prefix(1);
    if (stem.empty()) return false;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(stem.data(), stem.data() + stem.size(), value);
    return error == std::errc() && end == stem.data() + stem.size();
}

bool is_plain_file(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool anything_at(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::optional<RecoveryEntry> read_candidate(const std::filesystem::path& folder,
                                            std::filesystem::path document, std::filesystem::path info_path) {
    if (document.extension() != ".journal" && !is_plain_file(document)) return std::nullopt;
    auto bytes = read_file_bounded(info_path, info_file_limit);
    if (!bytes) return std::nullopt;
    auto info =
        read_recovery_info(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!info) return std::nullopt;
    return RecoveryEntry{folder,
                         std::move(document),
                         std::move(info_path),
                         std::move(info->name),
                         std::move(info->original),
                         info->saved_at};
}

}  // namespace

std::optional<RecoveryFolder> install_recovery_folder(std::optional<RecoveryFolder> folder) {
    std::lock_guard lock(cell().mutex);
    std::swap(cell().folder, folder);
    return folder;
}

std::optional<std::filesystem::path> recovery_folder() {
    std::lock_guard lock(cell().mutex);
    if (!cell().folder) return std::nullopt;
    return cell().folder->path;
}

void write_recovery_info(const std::filesystem::path& session_folder, std::int32_t n,
                         const RecoveryInfo& info) {
    const std::filesystem::path target = session_folder / (std::to_string(n) + ".json");
    const auto text = recovery_info_json(info);
    if (!text) return log_unwritten(target, "the record could not be written as text");
    if (auto made = create_private_folders(session_folder); !made)
        return log_unwritten(target, made.error().text());
    // The temporary sibling is private from its creation, and a link planted at its name is refused.
    if (auto replaced = base::replace_file(target, *text, 0600); !replaced)
        log_unwritten(target, replaced.error().to_string());
}

void write_recovery_info(std::int32_t n, const RecoveryInfo& info) {
    if (auto folder = recovery_folder()) write_recovery_info(*folder, n, info);
}

void discard_recovery_files(const std::filesystem::path& session_folder, std::int32_t n) {
    const std::string stem = std::to_string(n);
    std::error_code ignored;
    std::filesystem::remove(session_folder / (stem + ".json"), ignored);
    std::filesystem::remove(session_folder / (stem + ".pdf"), ignored);
    std::filesystem::remove_all(session_folder / (stem + ".journal"), ignored);
}

void discard_recovery_files(std::int32_t n) {
    if (auto folder = recovery_folder()) discard_recovery_files(*folder, n);
}

std::vector<RecoveryEntry> list_recovery_entries(const std::filesystem::path& session_folder) {
    std::vector<RecoveryEntry> entries;
    if (auto older =
            read_candidate(session_folder, session_folder / "document.pdf", session_folder / "info.json"))
        entries.push_back(std::move(*older));
    std::error_code error;
    std::filesystem::directory_iterator listing(session_folder, error);
    if (error) return entries;
    for (auto it = listing; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error) break;
        const std::string name = it->path().filename().string();
        const std::size_t dot = name.rfind('.');
        if (dot == std::string::npos || std::string_view(name).substr(dot + 1) != "json") continue;
        const std::string stem = name.substr(0, dot);
        if (!is_session_number(stem)) continue;
        std::filesystem::path document = session_folder / (stem + ".journal");
        if (!anything_at(document)) document = session_folder / (stem + ".pdf");
        if (auto entry = read_candidate(session_folder, std::move(document), it->path()))
            entries.push_back(std::move(*entry));
    }
    return entries;
}

void remove_recovery_entry(const RecoveryEntry& entry) {
    std::error_code ignored;
    std::filesystem::remove(entry.info, ignored);
    struct stat info {};
    if (::lstat(entry.document.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        std::filesystem::remove_all(entry.document, ignored);
    else
        std::filesystem::remove(entry.document, ignored);
    if (list_recovery_entries(entry.folder).empty()) std::filesystem::remove_all(entry.folder, ignored);
}

}  // namespace doc
