#pragma once

#include <chrono>
#include <filesystem>
#include <string_view>

namespace shell::update {

// An update working folder older than this is left over from an earlier run.
inline constexpr std::chrono::seconds stale_update_folder_age{600};

// Whether `name` is "{product_tag_2}-update-" followed by exactly 16 hexadecimal digits.
bool is_update_folder_name(std::string_view name, std::string_view product_tag_2);

// Removes, with their content, the update working folders directly in `folder` modified at least
// 600 seconds before `now`. Links are never followed; every failure just keeps the entry.
void remove_stale_update_folders(const std::filesystem::path& folder, std::string_view product_tag_2,
                                 std::chrono::system_clock::time_point now);

// The same in the user's private temporary folder, for the application's product.
void remove_stale_update_folders();

}  // namespace shell::update
