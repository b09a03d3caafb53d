#pragma once

#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace shell {

enum class ProgramMode { Mcp, SelfTest, Normal };

// "--mcp" as the first argument after the program path, else "--self-test" anywhere, else the
// normal start. Bytes are compared exactly: no case folding, nothing appended.
ProgramMode select_mode(std::span<const std::string_view> arguments);

// The arguments after the program path that name an existing regular file (links followed), in
// order; anything else is dropped without a message. Arguments are paths as raw bytes.
std::vector<std::filesystem::path> collect_open_args(std::span<const std::string_view> arguments);

}  // namespace shell
