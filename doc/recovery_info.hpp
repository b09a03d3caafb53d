#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace doc {

// What names a piece of kept work: the document's display name, the file it belongs to (none for a
// document never saved) and when it was kept, in whole seconds since 1970.
struct RecoveryInfo {
    std::string name;
    std::optional<std::filesystem::path> original;
    std::int64_t saved_at = 0;
    friend bool operator==(const RecoveryInfo&, const RecoveryInfo&) = default;
};

// The record's file: an object of "name", "original" and "saved_at", two blanks a level, no line feed
// at the end. None when the original path is not UTF-8, which the file could not carry.
std::optional<std::string> recovery_info_json(const RecoveryInfo& info);

// The object form with its keys in any order and unknown keys skipped, or the array of the three
// values; none for anything else, a key given twice included.
std::optional<RecoveryInfo> read_recovery_info(std::string_view text);

}  // namespace doc
