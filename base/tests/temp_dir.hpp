#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

namespace base::testing {

// A fresh folder under the system's temporary one, its name starting with `prefix`, removed with all it
// holds; only by the process that made it, so that a child forked from that one leaves it be. A folder
// that cannot be made throws, failing the test at once: an empty path would have it write into the
// working folder and leave its files there.
struct TempDir {
    std::filesystem::path path;
    explicit TempDir(std::string_view prefix = "folvane-base") : owner_(::getpid()) {
        std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "-XXXXXX";
        const char* made = ::mkdtemp(pattern.data());
        if (!made)
            throw std::system_error(errno, std::generic_category(), "cannot make the folder " + pattern);
        path = made;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path.empty() && ::getpid() == owner_) std::filesystem::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

  private:
    pid_t owner_;
};

inline std::string read_all(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace base::testing
