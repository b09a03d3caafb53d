#include "base/log.hpp"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

namespace base {
namespace {

std::atomic<LogLevel> g_max_level{LogLevel::Warn};

struct SinkSlot {
    std::mutex mutex;
    LogSink sink;
};

SinkSlot& sink_slot() {
    static SinkSlot slot;
    return slot;
}

void write_to_stderr(LogLevel level, std::string_view target, std::string_view message) {
    std::string line = format_log_line(level, target, message);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

std::string_view log_level_name(LogLevel level) {
    switch (level) {
        case LogLevel::Error:
            return "ERROR";
        case LogLevel::Warn:
            return "WARN";
        case LogLevel::Info:
            return "INFO";
        case LogLevel::Debug:
            return "DEBUG";
        case LogLevel::Trace:
            return "TRACE";
    }
    return "TRACE";
}

void set_max_log_level(LogLevel level) {
    g_max_level.store(level, std::memory_order_relaxed);
}
LogLevel max_log_level() {
    return g_max_level.load(std::memory_order_relaxed);
}

void set_log_sink(LogSink sink) {
    std::lock_guard lock(sink_slot().mutex);
    sink_slot().sink = std::move(sink);
}

bool log_enabled(LogLevel level) {
    return level <= max_log_level();
}

void log(LogLevel level, std::string_view target, std::string_view message) {
    if (!log_enabled(level)) return;
    SinkSlot& slot = sink_slot();
    std::lock_guard lock(slot.mutex);
    if (slot.sink) {
        slot.sink(level, target, message);
    } else {
        write_to_stderr(level, target, message);
    }
}

std::string format_log_line(LogLevel level, std::string_view target, std::string_view message) {
    std::string line;
    line.reserve(target.size() + message.size() + 10);
    line += '[';
    line += log_level_name(level);
    line += ' ';
    line += target;
    line += "] ";
    line += message;
    return line;
}

}  // namespace base
