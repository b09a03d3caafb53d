#include "shell/update/stale_update_folders.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "base/utf8.hpp"
#include "platform/private_folder.hpp"
#include "shell/app_info.hpp"

namespace shell::update {

bool is_update_folder_name(std::string_view name, std::string_view product_tag_2) {
    const std::string prefix = std::string(product_tag_2) + "-update-";
    if (!name.starts_with(prefix) || name.size() != prefix.size() + 16) return false;
    const std::string_view digits = name.substr(prefix.size());
    return std::all_of(digits.begin(), digits.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

void remove_stale_update_folders(const std::filesystem::path& folder, std::string_view product_tag_2,
                                 std::chrono::system_clock::time_point now) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return;
    for (auto it = entries; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error) return;
        const std::filesystem::path& path = it->path();
        const std::string name = path.filename().string();
        if (!base::utf8::is_valid(name) || !is_update_folder_name(name, product_tag_2)) continue;
        // lstat: a link of that name is never a folder of ours, whatever it points to.
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) continue;
        const auto modified = std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
        if (modified > now || now - modified < stale_update_folder_age) continue;
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
}

void remove_stale_update_folders() {
    auto folder = platform::private_temp_dir();
    if (!folder) return;
    remove_stale_update_folders(*folder, app().product_tag_2, std::chrono::system_clock::now());
}

}  // namespace shell::update
