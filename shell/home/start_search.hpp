#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "shell/app_content.hpp"
#include "shell/search_rows.hpp"

namespace shell::home::view {

// The start screen's groups, in the order they are listed.
enum class HitGroup : std::uint8_t { Task = 0, Template = 1, File = 2 };

struct StartHit {
    HitGroup group = HitGroup::Task;
    SearchHit hit;
    std::string_view icon;  // of the card; files have their own
    WindowAction action;    // of the card; none for files
};

// Tasks, then presets and templates (one list, presets first), then the shown recent files; each
// group best match first, keeping list order among equal scores.
std::vector<StartHit> start_search_hits(const std::vector<StartCard>& tasks,
                                        const std::vector<StartCard>& presets,
                                        const std::vector<StartCard>& templates,
                                        const std::vector<std::filesystem::path>& recent,
                                        std::string_view query);

}  // namespace shell::home::view
