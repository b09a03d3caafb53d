#include "platform/documents_dir.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <system_error>

#include "base/own_file.hpp"
#include "platform/data_dir.hpp"

namespace platform {
namespace {

std::optional<std::filesystem::path> config_home(const std::optional<std::filesystem::path>& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') return std::filesystem::path(config);
    if (!home) return std::nullopt;
    return *home / ".config";
}

// The file names the folder documents are saved in, so only the user's own counts: reached without
// another user's links, and the user's or root's. Not waited on when a pipe.
std::optional<std::string> own_user_dirs_text(const std::filesystem::path& file) {
    auto opened = base::open_own_file(file);
    if (!opened) return std::nullopt;
    struct stat info {};
    if (::fstat(opened->fd(), &info) != 0 || (info.st_uid != ::getuid() && info.st_uid != 0))
        return std::nullopt;
    auto text = opened->read_all<char>(UINT64_MAX);
    if (!text) return std::nullopt;
    return std::string(text->data(), text->size());
}

}  // namespace

std::optional<std::filesystem::path> documents_dir_entry(std::string_view user_dirs,
                                                         const std::filesystem::path& home) {
    constexpr std::string_view key = "XDG_DOCUMENTS_DIR=";
    std::optional<std::filesystem::path> found;
    std::size_t start = 0;
    while (start < user_dirs.size()) {
        std::size_t end = user_dirs.find('\n', start);
        if (end == std::string_view::npos) end = user_dirs.size();
        std::string_view line = user_dirs.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (!line.starts_with(key)) continue;
        line.remove_prefix(key.size());
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
            line.remove_suffix(1);
        if (line.size() < 2 || line.front() != '"' || line.back() != '"') continue;
        line = line.substr(1, line.size() - 2);
        // The file's own form: "$HOME/…" or an absolute path; "$HOME" alone means the folder is not set.
        if (line.starts_with("$HOME/") && line.size() > 6) {
            found = home / std::string(line.substr(6));
        } else if (line.starts_with("/")) {
            found = std::filesystem::path(std::string(line));
        }
    }
    return found;
}

std::filesystem::path documents_dir() {
    const auto home = home_dir();
    if (const auto config = config_home(home); config && home) {
        if (auto text = own_user_dirs_text(*config / "user-dirs.dirs")) {
            if (auto entry = documents_dir_entry(*text, *home)) return *entry;
        }
    }
    if (home) return *home / "Documents";
    std::error_code error;
    auto temp = std::filesystem::temp_directory_path(error);
    return error ? std::filesystem::path("/tmp") : temp;
}

std::filesystem::path ready_documents_dir() {
    auto folder = documents_dir();
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return folder;
    if (create_private_folders(folder)) return folder;
    return home_dir().value_or(folder);
}

}  // namespace platform
