#pragma once

#include <memory>
#include <string>
#include <vector>

#include "docimport/csv.hpp"
#include "gui/app.hpp"
#include "quirel_app/editor/continuation.hpp"

namespace quirel_app::editor::extras {

// The data merge sheet: the file read for the merge, what the current page asks of it, and its one
// question, whether the template page stays.
struct MergeSheet {
    std::string file_name;
    std::vector<std::string> placeholders;  // used in the current page's text, each once, in order
    gui::WeakEntity<Editor> editor;
    gui::WindowId editor_window = 0;
    std::shared_ptr<const docimport::CsvRows> table;  // the first row names the fields
    bool keep = false;
};

}  // namespace quirel_app::editor::extras
