#include "shell/recent_files.hpp"

#include <algorithm>
#include <array>

#include "base/json.hpp"
#include "base/try.hpp"
#include "base/utf8.hpp"
#include "shell/json_record.hpp"
#include "shell/write_state_file.hpp"

namespace shell {
namespace {

namespace json = base::json;

std::expected<std::vector<std::string>, json::ReadError> read_path_list(const json::Value& value) {
    if (!value.is_array()) return std::unexpected(json::ReadError::invalid_type(value, "a sequence"));
    std::vector<std::string> paths;
    paths.reserve(value.size());
    for (const json::Value& item : value.items()) {
        BASE_TRY_INTO(text, json::read_string(item));
        paths.emplace_back(*text);
    }
    return paths;
}

}  // namespace

void remember_recent(std::vector<std::filesystem::path>& list, const std::filesystem::path& path,
                     std::uint64_t limit) {
    std::error_code error;
    std::filesystem::path entry = std::filesystem::canonical(path, error);
    if (error) entry = path;
    std::erase_if(list, [&](const std::filesystem::path& listed) { return listed == entry; });
    list.insert(list.begin(), std::move(entry));
    const std::size_t keep = static_cast<std::size_t>(std::min<std::uint64_t>(limit, max_recent_files));
    if (list.size() > keep) list.resize(keep);
}

std::string RecentFilesError::to_string() const {
    struct Text {
        std::string operator()(NoParentDirectory) const { return "no parent directory"; }
        std::string operator()(InvalidUtf8) const { return "path contains invalid UTF-8 characters"; }
        std::string operator()(const base::IoError& e) const { return e.to_string(); }
    };
    return std::visit(Text{}, error_);
}

std::expected<std::string, RecentFilesError> recent_files_json(
    const std::vector<std::filesystem::path>& paths) {
    json::Value list = json::Value::array(paths.size());
    for (const auto& path : paths) {
        const std::string& text = path.native();
        if (!base::utf8::is_valid(text)) return std::unexpected(RecentFilesError::InvalidUtf8{});
        list.push_back(text);
    }
    json::Value record = json::Value::object(1);
    record.insert("paths", std::move(list));
    std::string out;
    out.reserve(128);
    json::write_pretty(record, out);
    return out;
}

std::expected<void, RecentFilesError> save_recent_files(const std::vector<std::filesystem::path>& paths,
                                                        const std::filesystem::path& folder) {
    if (folder.empty()) return std::unexpected(RecentFilesError::NoParentDirectory{});
    BASE_TRY_INTO(content, recent_files_json(paths));
    if (auto written = write_state_file(folder, "recent.json", *content); !written) {
        return std::unexpected(RecentFilesError(written.error()));
    }
    return {};
}

std::expected<std::vector<std::string>, StateFileError> read_recent_json(std::string_view text) {
    static constexpr std::array<std::string_view, 1> keys{"paths"};
    BASE_TRY_INTO(root, parse_record(text, keys));
    const json::Value* list = nullptr;
    if (root->is_object()) {
        list = root->find("paths");
        if (list == nullptr) return std::unexpected(StateFileError(json::ReadError::missing_field("paths")));
    } else if (root->is_array()) {
        if (root->size() != 1) {
            return std::unexpected(StateFileError(
                json::ReadError::invalid_length(root->size(), json::struct_with_elements("RecentFiles", 1))));
        }
        list = &(*root)[0];
    } else {
        return std::unexpected(StateFileError(json::ReadError::invalid_type(*root, "struct RecentFiles")));
    }
    auto paths = read_path_list(*list);
    if (!paths) return std::unexpected(StateFileError(paths.error()));
    return std::move(*paths);
}

}  // namespace shell
