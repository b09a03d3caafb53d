#pragma once

// Runs an outside tool found on PATH for checks of written files.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/tests/temp_dir.hpp"

namespace pdf_engine::testing {

inline bool tool_available(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

struct ToolResult {
    int status = -1;
    std::string output;
};

// `command` is a fixed text from the test; paths in it come from the test's own temporary folder.
inline ToolResult run_tool(const std::string& command) {
    ToolResult result;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) result.output.append(buffer, n);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline std::filesystem::path write_temp(const std::string& name, const std::string& bytes) {
    // One folder a process, taken away with what it holds when the tests end.
    static const base::testing::TempDir dir("pdf_engine_tests");
    const auto path = dir.path / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace pdf_engine::testing
