#include "shell/command_line.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <string>

namespace shell {

ProgramMode select_mode(std::span<const std::string_view> arguments) {
    if (arguments.size() >= 2 && arguments[1] == "--mcp") return ProgramMode::Mcp;
    if (std::ranges::find(arguments, std::string_view("--self-test")) != arguments.end())
        return ProgramMode::SelfTest;
    return ProgramMode::Normal;
}

std::vector<std::filesystem::path> collect_open_args(std::span<const std::string_view> arguments) {
    std::vector<std::filesystem::path> documents;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string path(arguments[i]);
        struct stat status {};
        if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) documents.emplace_back(path);
    }
    return documents;
}

}  // namespace shell
