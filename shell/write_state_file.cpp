#include "shell/write_state_file.hpp"

#include "base/durable_file.hpp"
#include "platform/data_dir.hpp"

namespace shell {

std::expected<void, base::IoError> write_state_file(const std::filesystem::path& folder,
                                                    std::string_view name, std::string_view content) {
    if (auto created = platform::create_private_folders(folder); !created) return created;
    return base::replace_file(folder / name, content, 0600);
}

}  // namespace shell
