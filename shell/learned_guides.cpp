#include "shell/learned_guides.hpp"

#include <algorithm>
#include <vector>

#include "base/json.hpp"
#include "base/log.hpp"
#include "platform/data_dir.hpp"
#include "shell/read_small_file.hpp"
#include "shell/write_state_file.hpp"

namespace shell {

namespace json = base::json;

LearnedSet read_learned_json(std::string_view text) {
    auto parsed = json::parse(text);
    if (!parsed || !parsed->value.is_array()) return {};
    LearnedSet learned;
    for (const json::Value& item : parsed->value.items()) {
        if (!item.is_string()) return {};
        learned.emplace(item.as_string());
    }
    return learned;
}

std::string learned_json(const LearnedSet& learned) {
    std::vector<std::string_view> sorted(learned.begin(), learned.end());
    std::ranges::sort(sorted);
    json::Value list = json::Value::array(sorted.size());
    for (std::string_view id : sorted) list.push_back(id);
    return json::write_pretty(list);
}

LearnedGuides::LearnedGuides() {
    if (auto folder = platform::data_dir()) file_ = *folder / "learned.json";
}

const LearnedSet& LearnedGuides::learned_guides() {
    if (!learned_) {
        learned_.emplace();
        if (file_) {
            if (auto content = read_small_file(*file_)) *learned_ = read_learned_json(*content);
        }
    }
    return *learned_;
}

void LearnedGuides::mark_completed(std::string id) {
    learned_guides();
    if (!learned_->insert(std::move(id)).second || !file_) return;
    auto written =
        write_state_file(file_->parent_path(), file_->filename().native(), learned_json(*learned_));
    if (!written)
        base::log(base::LogLevel::Warn, "shell::learn", "learned guides: " + written.error().to_string());
}

}  // namespace shell
