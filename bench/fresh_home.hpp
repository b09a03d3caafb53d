#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace bench {

// A home, data and runtime folder of the benchmark's own, as a new user has; removed at the end.
struct FreshHome {
    std::filesystem::path root;
    explicit FreshHome(std::string_view name)
        : root(std::filesystem::temp_directory_path() /
               ("folvane-bench-" + std::string(name) + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(root / "data");
        std::filesystem::create_directories(root / "run");
        std::filesystem::permissions(root / "run", std::filesystem::perms::owner_all);
        ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
        ::setenv("HOME", root.c_str(), 1);
    }
    FreshHome(const FreshHome&) = delete;
    FreshHome& operator=(const FreshHome&) = delete;
    ~FreshHome() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

}  // namespace bench
