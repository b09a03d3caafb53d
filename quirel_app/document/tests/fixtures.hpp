#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/log.hpp"
#include "doc/tests/fixtures.hpp"
#include "texts/language.hpp"

namespace quirel_app::document::fixtures {

using doc::fixtures::TempDir;
using doc::fixtures::write_file;

// The lines logged while it lives, at the level it is given (info lets the refusal lines through).
class LogCapture {
  public:
    explicit LogCapture(base::LogLevel level = base::LogLevel::Info) : before_(base::max_log_level()) {
        base::set_max_log_level(level);
        base::set_log_sink([this](base::LogLevel, std::string_view target, std::string_view message) {
            lines_.push_back(std::string(target) + " " + std::string(message));
        });
    }
    ~LogCapture() {
        base::set_log_sink({});
        base::set_max_log_level(before_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Lines without the target, which must be this library's.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const std::string& line : lines_) {
            constexpr std::string_view prefix = "quirel_app::document ";
            out.push_back(line.starts_with(prefix) ? line.substr(prefix.size()) : "other target: " + line);
        }
        return out;
    }

  private:
    base::LogLevel before_;
    std::vector<std::string> lines_;
};

// Sets the interface language while it lives.
class LanguageScope {
  public:
    explicit LanguageScope(texts::Language language) : before_(texts::current_language()) {
        texts::set_ui_language(language);
    }
    ~LanguageScope() { texts::set_ui_language(before_); }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

  private:
    texts::Language before_;
};

// A file of `size` bytes that takes no room on the disk.
inline void write_sparse(const std::filesystem::path& path, std::uint64_t size) {
    write_file(path, "");
    std::filesystem::resize_file(path, size);
}

inline void write_bytes(const std::filesystem::path& path, const std::vector<std::byte>& bytes) {
    write_file(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace quirel_app::document::fixtures
