#pragma once

#include <fcntl.h>

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// How the temporary sibling of a replacement is made.
struct SiblingWrite {
    std::filesystem::path folder;                  // where the sibling is created
    int folder_fd = AT_FDCWD;                      // the folder opened, when the path is not to be
                                                   // walked again: the target's name is taken in it
    std::function<std::string(int attempt)> name;  // a candidate file name for the sibling
    int attempts = 1;                              // names tried while the name is taken
    bool exclusive = true;                         // false: an existing sibling is truncated
    bool no_follow = true;                         // a link planted at the sibling's name is refused
    unsigned create_mode = 0666;                   // less the process's creation mask (and the group's
                                                   // and others' bits while a final mode is to come)
    std::optional<unsigned> final_mode;            // given to the sibling after its flush
    bool ignore_folder_flush = true;               // the file is in place either way
};

enum class SiblingStep : std::uint8_t {
    create,
    names_taken,
    write,
    flush,
    permissions,
    close,
    rename,
    folder_flush
};

// Which step failed, the system's error number and the path it was working on (the sibling's for
// the rename).
struct SiblingFailure {
    SiblingStep step;
    int error = 0;
    std::filesystem::path path;
};

// A write that makes no progress fails the write step with EIO.
// The steps every replacement of a file shares: write the bytes to a new sibling, flush it (retried
// while interrupted), set its bits, close it, rename it over the target and flush the folder. Every
// failure before the rename removes the sibling, so the target keeps its old bytes.
std::expected<void, SiblingFailure> replace_through_sibling(const std::filesystem::path& target,
                                                            std::string_view bytes, const SiblingWrite& how);

}  // namespace base
