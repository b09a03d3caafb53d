#pragma once

#include <vector>

#include "shell/app_content.hpp"

namespace quirel_app::editor {

// The start screen's seven example documents, in the order offered, with their texts in the interface
// language. The files and previews are made at build time and carried in the program.
std::vector<shell::SampleEntry> example_documents();

}  // namespace quirel_app::editor
