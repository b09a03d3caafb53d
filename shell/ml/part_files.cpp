#include "shell/ml/part_files.hpp"

#include <fmt/format.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <map>
#include <optional>
#include <system_error>

namespace shell::ml {
namespace {

constexpr std::string_view part_suffix = ".part";

bool process_is_gone(pid_t pid) {
    return ::kill(pid, 0) == -1 && errno == ESRCH;
}

// The process id of "….{pid}.part", or none.
std::optional<pid_t> owner_of(std::string_view name) {
    if (!name.ends_with(part_suffix)) return std::nullopt;
    name.remove_suffix(part_suffix.size());
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string_view digits = name.substr(dot + 1);
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (error != std::errc{} || end != digits.data() + digits.size() || pid <= 0) return std::nullopt;
    return pid;
}

}  // namespace

std::filesystem::path part_folder(const std::filesystem::path& models_folder) {
    return models_folder / ".partial";
}

std::filesystem::path part_file(const std::filesystem::path& models_folder, const std::string& model_name,
                                const std::string& version, const std::string& file_name) {
    return part_folder(models_folder) /
           fmt::format("{}-{}-{}.{}.part", model_name, version, file_name, ::getpid());
}

std::unique_lock<std::mutex> lock_part_file(const std::filesystem::path& path) {
    static std::mutex table_mutex;
    static std::map<std::string, std::unique_ptr<std::mutex>> locks;  // a few entries per run
    std::mutex* lock = nullptr;
    {
        std::lock_guard table(table_mutex);
        auto& slot = locks[path.string()];
        if (!slot) slot = std::make_unique<std::mutex>();
        lock = slot.get();
    }
    return std::unique_lock(*lock);
}

void remove_orphaned_part_files(const std::filesystem::path& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const auto owner = owner_of(entry.path().filename().string());
        if (owner && process_is_gone(*owner)) std::filesystem::remove(entry.path(), error);
    }
}

}  // namespace shell::ml
