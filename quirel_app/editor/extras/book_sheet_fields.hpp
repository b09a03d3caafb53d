#pragma once

#include <filesystem>
#include <vector>

namespace quirel_app::editor::extras {

// The book sheet's working values: the documents in chapter order and whether the page numbers run
// straight through.
struct BookSheetFields {
    std::vector<std::filesystem::path> documents;
    bool run_on = false;
};

}  // namespace quirel_app::editor::extras
