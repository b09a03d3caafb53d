#include "quirel_app/editor/export/export_paths.hpp"

#include "doc/document_title.hpp"
#include "quirel_app/document/file_kind.hpp"
#include "text_engine/lower_case.hpp"

namespace quirel_app::editor {

namespace {

// The raw final name, its extension's dot (npos when none) found as the stem's rule finds it.
std::size_t extension_dot(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string_view::npos : dot;
}

}  // namespace

std::string path_stem(const std::filesystem::path& path) {
    return document::file_stem(path).value_or(std::string());
}

std::filesystem::path with_extension(const std::filesystem::path& path, std::string_view extension) {
    const std::string name = path.filename().string();
    const std::size_t dot = extension_dot(name);
    if (dot != std::string::npos &&
        text_engine::lower_case(std::string_view(name).substr(dot + 1)) == extension)
        return path;
    std::string renamed = dot == std::string::npos ? name : name.substr(0, dot);
    renamed += '.';
    renamed += extension;
    return path.parent_path() / renamed;
}

}  // namespace quirel_app::editor
