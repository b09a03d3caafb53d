#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "doc_format/document_state.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

// The file chosen for a data merge: read within its limit, parsed into rows, and shown in the merge sheet
// with the placeholders of the current page.
namespace quirel_app::editor {

inline constexpr std::uint64_t merge_source_limit = 16777216;  // 16 MiB

// The merge field names in the text of the page's frames and the frames in its groups, tables
// included, each once, in order of appearance; none for a page that does not exist.
std::vector<std::string> page_merge_field_names(const doc_format::DocumentState& state, std::size_t page);

// Reads the file and opens the merge sheet for the current page; a file that cannot be read, is too
// large or has no value rows shows why in a sticky toast and opens nothing.
void open_merge_source(Editor& editor, const std::filesystem::path& path, gui::Window& window,
                       EditorContext& cx);

}  // namespace quirel_app::editor
