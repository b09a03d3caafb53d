#include "platform/xdg_environment.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

namespace platform {
namespace {

bool is_absolute(std::string_view path) {
    return path.starts_with('/');
}

void drop_relative_folder(const char* name) {
    const char* value = std::getenv(name);
    if (value != nullptr && !is_absolute(value)) ::unsetenv(name);
}

void drop_relative_entries(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return;
    const std::string_view list(value);
    std::string kept;
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find(':', start), list.size());
        const std::string_view entry = list.substr(start, end - start);
        if (is_absolute(entry)) {
            if (!kept.empty()) kept += ':';
            kept += entry;
        }
        start = end + 1;
    }
    if (kept.empty()) {
        ::unsetenv(name);
    } else if (kept != list) {
        ::setenv(name, kept.c_str(), 1);
    }
}

}  // namespace

void drop_relative_xdg_dirs() {
    for (const char* name :
         {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        drop_relative_folder(name);
    for (const char* name : {"XDG_DATA_DIRS", "XDG_CONFIG_DIRS"}) drop_relative_entries(name);
}

}  // namespace platform
