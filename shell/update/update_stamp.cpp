#include "shell/update/update_stamp.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "base/json_parse.hpp"
#include "platform/data_dir.hpp"
#include "shell/read_small_file.hpp"
#include "shell/write_state_file.hpp"

namespace shell::update {

std::string update_stamp_text(std::uint64_t last_check) {
    return fmt::format("{{\n  \"last_check\": {}\n}}", last_check);
}

std::optional<std::uint64_t> read_update_stamp_text(std::string_view text) {
    auto parsed = base::json::parse(text);
    if (!parsed) return std::nullopt;
    const base::json::Value& root = parsed->value;
    const base::json::Value* value = nullptr;
    if (root.is_object()) {
        const bool repeated =
            std::any_of(parsed->duplicates.begin(), parsed->duplicates.end(),
                        [](const auto& d) { return d.object_path.empty() && d.key == "last_check"; });
        if (repeated) return std::nullopt;
        value = root.find("last_check");
    } else if (root.is_array() && root.size() == 1) {
        value = &root[0];
    }
    if (value == nullptr || !value->is_u64()) return std::nullopt;
    return value->as_u64();
}

std::optional<std::uint64_t> read_update_stamp() {
    auto folder = platform::data_dir();
    if (!folder) return std::nullopt;
    auto text = read_small_file(*folder / update_stamp_name);
    if (!text) return std::nullopt;
    return read_update_stamp_text(*text);
}

void write_update_stamp(std::uint64_t now) {
    auto folder = platform::data_dir();
    if (!folder) return;
    (void)write_state_file(*folder, update_stamp_name, update_stamp_text(now));
}

}  // namespace shell::update
