#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "doc/recovery_store.hpp"
#include "doc/session_lock.hpp"

namespace doc {

// The work that dead instances left, newest first, with the locks of the folders it came from: held
// until the work is restored or dropped, so that an instance started meanwhile cannot offer it too.
struct GatheredWork {
    std::vector<RecoveryEntry> entries;
    std::vector<SessionLock> locks;
};

// Lists every session folder of the recovery folder that no running instance holds; one left empty
// is removed. Nothing is gathered when the recovery folder cannot be listed.
GatheredWork scan_recovery_folder(const std::filesystem::path& recovery);

// Makes this instance's own session folder, 16 lowercase hexadecimal digits from 8 random bytes, and
// locks its "session.lock"; none when any step fails.
std::optional<RecoveryFolder> claim_session_folder(const std::filesystem::path& recovery);

}  // namespace doc
