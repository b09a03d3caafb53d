#pragma once

#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/log.hpp"

namespace shell {

// The HTTP client's own targets, kept only up to info whatever the level: the client's records
// under its name (and below it, "name::…"), and its protocol layer's records.
inline constexpr std::string_view http_client_target = "manifest_client::http";
inline constexpr std::string_view http_protocol_target = "curl";

// "app.log" grows past this many bytes only until the next start renames it to "app.1.log".
inline constexpr std::uintmax_t log_rotation_size = 1'048'576;

// The cap of a record's target: Info for the HTTP client's targets, no cap otherwise.
bool target_allows(base::LogLevel level, std::string_view target);

// "%Y-%m-%d %H:%M:%S" in the system's time zone.
std::string local_time_stamp(std::time_t when);

// Writes each record as one line to standard error and, when the log file is open, with the
// local time in front to "app.log". Failures of logging are never reported.
class AppLogger {
  public:
    explicit AppLogger(int error_fd = STDERR_FILENO) : error_fd_(error_fd) {}
    AppLogger(const AppLogger&) = delete;
    AppLogger& operator=(const AppLogger&) = delete;
    ~AppLogger();

    // Creates the logs folder, rotates an "app.log" over the limit and opens it for appending.
    // Without a folder, or when any step fails, there is no log file.
    void open_log_file(const std::optional<std::filesystem::path>& logs_folder);
    bool has_log_file();

    bool enabled(base::LogLevel level, std::string_view target) const;
    void log(base::LogLevel level, std::string_view target, std::string_view message);
    // Lines are written unbuffered; this only waits for a write in progress.
    void flush();

  private:
    int error_fd_;
    std::mutex mutex_;
    int file_fd_ = -1;
};

// The process's logger.
AppLogger& app_logger();

// open_log_file of the process's logger in the data folder's "logs".
void open_log_file();

// Makes the process's logger the sink of every record, with `level` the highest passed on. Once per
// process; a second call changes nothing.
void install_app_logger(base::LogLevel level);

// For the modes without a logger: records are dropped, not written to standard error.
void drop_log_records();

}  // namespace shell
