#include "shell/state_file_error.hpp"

namespace shell {

std::string StateFileError::to_string() const {
    return std::visit([](const auto& error) { return error.to_string(); }, error_);
}

}  // namespace shell
