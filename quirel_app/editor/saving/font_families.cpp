#include "quirel_app/editor/saving/font_families.hpp"

#include <algorithm>

#include "quirel_app/editor/editor.hpp"
#include "text_engine/font_collection.hpp"

namespace quirel_app::editor {

std::vector<std::string> sorted_family_names(std::vector<std::string> names) {
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(names.size());
    for (auto& name : names) keyed.emplace_back(text_engine::lower_family_name(name), std::move(name));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    names.clear();
    for (auto& [lower, name] : keyed)
        if (names.empty() || names.back() != name) names.push_back(std::move(name));
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::shared_ptr<const std::vector<std::string>> font_family_names(Editor& editor) {
    if (!editor.font_families)
        editor.font_families = std::make_shared<const std::vector<std::string>>(
            sorted_family_names(text_engine::scan_system_fonts().family_names()));
    return editor.font_families;
}

}  // namespace quirel_app::editor
