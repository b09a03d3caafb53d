#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace quirel_app::editor {

// The absolute path with every link on the way, folders' and the file's own, replaced by what it
// points to; each such link must have been made by the user or root, since in a folder others share a
// link of theirs could lead anywhere in the user's files. Names past the last one that exists are
// kept as given. Fails with "the file is a link another user made" or the system's text.
std::expected<std::filesystem::path, std::string> resolve_own_links(const std::filesystem::path& path);

}  // namespace quirel_app::editor
