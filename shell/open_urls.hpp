#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/channel.hpp"

namespace shell {

// The path of a "file://" URL: its escapes decoded (a "%" without two hexadecimal digits stays) and
// ill-formed UTF-8 replaced by U+FFFD. None for another scheme, a host other than "localhost", or a
// path holding a NUL byte.
std::optional<std::string> file_url_path(std::string_view url);

// The paths of the file URLs, in order (possibly none), sent on the opened-paths channel; a closed
// channel drops them.
void open_urls_handler(std::span<const std::string> urls,
                       base::mpsc::Sender<std::vector<std::string>>& opened);

// The command line with its "file://" arguments turned into paths; other arguments unchanged, and
// a file URL that names no local path dropped.
std::vector<std::string> decode_file_url_arguments(std::span<const std::string_view> arguments);

}  // namespace shell
