#pragma once

#include <chrono>

#include "base/own_folder.hpp"

namespace doc {

// Saves hold an exclusive lock on their temporary file while they write it, so that a file of the
// same kind that nobody locks was left by a save that died.
inline constexpr std::chrono::minutes stale_temporary_age{10};

// Removes from the folder the temporary files that saves killed halfway left: only names
// "." + 6 letters or digits + ".tmp" that are regular files of this user with one name, are empty or
// begin as a document file does, are unlocked and untouched for `stale_temporary_age`. Links are
// never followed, and every failure is dropped.
void remove_stale_save_temporaries(const base::OwnFolder& folder, std::chrono::system_clock::time_point now);

}  // namespace doc
