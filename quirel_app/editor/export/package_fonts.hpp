#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "layout/model/document.hpp"

namespace quirel_app::editor::extras {

// Adds the family of each run's resolved character format to `names`, with " Bold" above weight 599
// and " Italic" when italic.
void collect_font_names(const layout::model::Document& document, std::set<std::string>& names,
                        const layout::model::Para& para);

// The fonts of every paragraph of every story, table cells included, ordered by their bytes.
std::set<std::string> document_font_names(const layout::model::Document& document);

// The final name's extension, lower-cased, when it has 1 to 5 ASCII letters or digits; else none.
std::optional<std::string> short_extension(std::string_view path_or_name);

// The extension of a picture's file: from its first bytes, else its source path's, else its name's,
// else "bin".
std::string picture_extension(const layout::model::PictureAsset& picture);

}  // namespace quirel_app::editor::extras
