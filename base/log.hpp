#pragma once

#include <functional>
#include <string_view>

namespace base {

enum class LogLevel { Error, Warn, Info, Debug, Trace };

// "ERROR", "WARN", "INFO", "DEBUG", "TRACE".
std::string_view log_level_name(LogLevel level);

// Receives every record that passes the filter; the shell installs one that also writes the log file.
using LogSink = std::function<void(LogLevel level, std::string_view target, std::string_view message)>;

// Records above this level are dropped before they reach the sink (default: warn).
void set_max_log_level(LogLevel level);
LogLevel max_log_level();

// Replaces the sink; an empty sink restores the default, which writes "[LEVEL target] message" to stderr.
void set_log_sink(LogSink sink);

bool log_enabled(LogLevel level);
void log(LogLevel level, std::string_view target, std::string_view message);

// The record's text as one line, without the line break.
std::string format_log_line(LogLevel level, std::string_view target, std::string_view message);

}  // namespace base
