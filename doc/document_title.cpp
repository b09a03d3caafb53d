#include "doc/document_title.hpp"

#include <string_view>

#include "base/utf8.hpp"
#include "texts/areas/document.hpp"

namespace doc {

std::optional<std::string> path_file_name(const std::filesystem::path& path) {
    std::string_view text = path.native();
    // Trailing slashes and "." pieces name the same file as the path without them.
    for (;;) {
        if (text.ends_with('/') && text.size() > 1)
            text.remove_suffix(1);
        else if (text.ends_with("/."))
            text.remove_suffix(2);
        else
            break;
    }
    const std::size_t slash = text.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? text : text.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    return base::utf8::sanitize(name);
}

std::string document_title(const std::filesystem::path& path) {
    if (auto name = path_file_name(path)) return std::move(*name);
    return std::string(texts::current_texts<texts::DocumentTexts>().untitled);
}

}  // namespace doc
