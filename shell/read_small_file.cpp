#include "shell/read_small_file.hpp"

#include <cstdint>
#include <vector>

#include "base/own_file.hpp"
#include "base/try.hpp"

namespace shell {

std::expected<std::string, base::FileError> read_small_file(const std::filesystem::path& path) {
    BASE_TRY_INTO(file, base::open_own_file(path));
    BASE_TRY_INTO(bytes, file->read_all<char>(UINT64_MAX));
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace shell
