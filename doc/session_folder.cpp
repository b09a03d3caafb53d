#include "doc/session_folder.hpp"

#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "doc/durable_replace.hpp"
#include "doc/journal.hpp"

namespace doc {

namespace {

bool random_bytes(unsigned char* out, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::getrandom(out + got, size - got, 0);
        if (n > 0)
            got += static_cast<std::size_t>(n);
        else if (errno != EINTR)
            return false;
    }
    return true;
}

// Another user's folder, left while the data folder was open to others, holds their files: not
// offered as the user's own work, and not removed.
bool is_own_real_folder(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
}

// A crash during the first write of a journal leaves its record beside a journal with no state: a
// copy that can never open, which would be offered at every start. It is cleared instead.
std::vector<RecoveryEntry> openable_entries(std::vector<RecoveryEntry> entries) {
    std::erase_if(entries, [](const RecoveryEntry& entry) {
        if (!entry.has_journal() || journal_has_state(entry.document)) return false;
        remove_recovery_entry(entry);
        return true;
    });
    return entries;
}

}  // namespace

GatheredWork scan_recovery_folder(const std::filesystem::path& recovery) {
    GatheredWork work;
    std::error_code error;
    std::filesystem::directory_iterator listing(recovery, error);
    if (error) return work;
    std::vector<std::filesystem::path> folders;
    for (auto it = listing; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error) break;
        // A link is never taken for a session folder: its contents would be removed through it.
        if (is_own_real_folder(it->path())) folders.push_back(it->path());
    }
    for (const auto& folder : folders) {
        auto lock = SessionLock::take(folder / "session.lock");
        if (!lock) continue;
        auto entries = openable_entries(list_recovery_entries(folder));
        if (entries.empty()) {
            lock.reset();
            std::filesystem::remove_all(folder, error);
            continue;
        }
        std::move(entries.begin(), entries.end(), std::back_inserter(work.entries));
        work.locks.push_back(std::move(*lock));
    }
    std::stable_sort(work.entries.begin(), work.entries.end(),
                     [](const RecoveryEntry& a, const RecoveryEntry& b) { return a.saved_at > b.saved_at; });
    return work;
}

namespace {

std::optional<RecoveryFolder> claim_once(const std::filesystem::path& recovery) {
    unsigned char bytes[8] = {};
    if (!random_bytes(bytes, sizeof bytes)) return std::nullopt;
    static constexpr char digits[] = "0123456789abcdef";
    std::string name;
    for (const unsigned char byte : bytes) {
        name += digits[byte >> 4];
        name += digits[byte & 15];
    }
    std::filesystem::path folder = recovery / name;
    if (!create_private_folders(folder)) return std::nullopt;
    auto lock = SessionLock::take(folder / "session.lock");
    if (!lock) return std::nullopt;
    return RecoveryFolder{std::move(folder), std::move(*lock)};
}

}  // namespace

std::optional<RecoveryFolder> claim_session_folder(const std::filesystem::path& recovery) {
    // Another instance's scan may take a folder made a moment ago for an empty dead one and remove
    // it before its lock is taken; a fresh name then succeeds.
    for (int attempt = 0; attempt < 3; ++attempt)
        if (auto claimed = claim_once(recovery)) return claimed;
    return std::nullopt;
}

}  // namespace doc
