#include "shell/read_small_file.hpp"

#include <cstdint>
#include <vector>

namespace shell {

std::expected<std::string, base::FileError> read_small_file(const std::filesystem::path& path) {
    auto file = base::RegularFile::open(path);
    if (!file) return std::unexpected(std::move(file.error()));
    auto bytes = file->read_all<char>(UINT64_MAX);
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace shell
