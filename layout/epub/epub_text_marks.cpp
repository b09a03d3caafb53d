#include "layout/epub/epub_text_marks.hpp"

#include <fmt/format.h>

#include "layout/epub/epub_escape.hpp"
#include "layout/epub/epub_writer.hpp"

namespace layout::epub {

std::string epub_anchor_id(std::string_view name) {
    std::string id = "anchor-";
    for (const char c : name) id += fmt::format("{:02x}", static_cast<unsigned char>(c));
    return id;
}

std::string epub_language_attributes(const std::optional<std::string>& language, std::string_view around) {
    if (!language) return {};
    const std::string tag = epub_language_tag(*language);
    if (tag == epub_language_tag(around)) return {};
    const std::string escaped = escape_epub_attr(tag);
    return fmt::format(" lang=\"{0}\" xml:lang=\"{0}\"", escaped);
}

std::string_view epub_direction_attribute(layout::model::Direction direction) {
    switch (direction) {
        case layout::model::Direction::Auto:
            return "";
        case layout::model::Direction::LeftToRight:
            return " dir=\"ltr\"";
        case layout::model::Direction::RightToLeft:
            break;
    }
    return " dir=\"rtl\"";
}

}  // namespace layout::epub
