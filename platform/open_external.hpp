#pragma once

#include <expected>
#include <string>

namespace platform {

struct SpawnError {
    int error_number = 0;
    std::string to_string() const;
};

// Hands a link or a path to the desktop's handler: `xdg-open` started with the target as its one
// argument, never through a shell. Does not wait for it.
std::expected<void, SpawnError> open_external(const std::string& target);

}  // namespace platform
