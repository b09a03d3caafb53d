#include "shell/app_logger.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <mutex>

#include "base/file_io.hpp"
#include "base/own_folder.hpp"
#include "platform/data_dir.hpp"

namespace shell {
namespace {

int open_rotated_log(const std::filesystem::path& logs) {
    if (!platform::create_private_folders(logs)) return -1;
    // Opened once and used relative to itself, so a folder swapped for a link meanwhile is not written in.
    const auto folder = base::open_own_folder(logs);
    if (!folder) return -1;
    const int at = folder->fd.get();
    struct stat status {};
    if (::fstatat(at, "app.log", &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        static_cast<std::uintmax_t>(status.st_size) > log_rotation_size) {
        (void)::renameat(at, "app.log", at, "app.1.log");
    }
    // Not waiting: a pipe left at the name would hold the start until someone read from it.
    const int fd =
        ::openat(at, "app.log", O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    // The log tells what the user worked on: theirs alone, whatever the umask or an older file's mode.
    (void)::fchmod(fd, 0600);
    return fd;
}

}  // namespace

bool target_allows(base::LogLevel level, std::string_view target) {
    const bool http_client = target == http_client_target ||
                             (target.starts_with(http_client_target) &&
                              target.substr(http_client_target.size()).starts_with("::")) ||
                             target.starts_with(http_protocol_target);
    return !http_client || level <= base::LogLevel::Info;
}

std::string local_time_stamp(std::time_t when) {
    std::tm local{};
    if (::localtime_r(&when, &local) == nullptr) return "0000-00-00 00:00:00";
    char text[32];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(text, n);
}

AppLogger::~AppLogger() {
    if (file_fd_ >= 0) ::close(file_fd_);
}

void AppLogger::open_log_file(const std::optional<std::filesystem::path>& logs_folder) {
    std::lock_guard lock(mutex_);
    const int fd = logs_folder ? open_rotated_log(*logs_folder) : -1;
    if (file_fd_ >= 0) ::close(file_fd_);
    file_fd_ = fd;
}

bool AppLogger::has_log_file() {
    std::lock_guard lock(mutex_);
    return file_fd_ >= 0;
}

bool AppLogger::enabled(base::LogLevel level, std::string_view target) const {
    return level <= base::max_log_level() && target_allows(level, target);
}

void AppLogger::log(base::LogLevel level, std::string_view target, std::string_view message) {
    if (!enabled(level, target)) return;
    std::string line = base::format_log_line(level, target, message);
    line += '\n';
    (void)base::write_all(error_fd_, line);

    std::lock_guard lock(mutex_);
    if (file_fd_ < 0) return;
    std::string stamped = local_time_stamp(std::time(nullptr));
    stamped += ' ';
    stamped += line;
    (void)base::write_all(file_fd_, stamped);
}

void AppLogger::flush() {
    std::lock_guard lock(mutex_);
}

AppLogger& app_logger() {
    static AppLogger logger;
    return logger;
}

void open_log_file() {
    app_logger().open_log_file(platform::logs_dir());
}

void install_app_logger(base::LogLevel level) {
    static std::once_flag installed;
    std::call_once(installed, [level] {
        base::set_max_log_level(level);
        base::set_log_sink([](base::LogLevel record_level, std::string_view target,
                              std::string_view message) { app_logger().log(record_level, target, message); });
    });
}

void drop_log_records() {
    base::set_log_sink([](base::LogLevel, std::string_view, std::string_view) {});
}

}  // namespace shell
