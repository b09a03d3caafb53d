#include "quirel_app/editor/export/package_fonts.hpp"

#include <array>
#include <span>

#include "layout/model/block_paragraphs.hpp"
#include "layout/model/style_resolve.hpp"
#include "layout/model/text_format.hpp"
#include "quirel_app/document/file_kind.hpp"

namespace quirel_app::editor::extras {

namespace {

bool starts_with(std::span<const std::uint8_t> data, std::string_view signature, std::size_t at = 0) {
    if (data.size() < at + signature.size()) return false;
    for (std::size_t i = 0; i < signature.size(); ++i)
        if (data[at + i] != static_cast<std::uint8_t>(signature[i])) return false;
    return true;
}

std::optional<std::string> sniffed_extension(std::span<const std::uint8_t> data) {
    using namespace std::string_view_literals;
    if (starts_with(data, "\x89PNG"sv)) return "png";
    if (starts_with(data, "\xFF\xD8\xFF"sv)) return "jpg";
    if (starts_with(data, "GIF8"sv)) return "gif";
    if (starts_with(data, "II*\0"sv) || starts_with(data, "MM\0*"sv)) return "tif";
    if (data.size() >= 13 && starts_with(data, "RIFF"sv) && starts_with(data, "WEBP"sv, 8)) return "webp";
    if (starts_with(data, "BM"sv)) return "bmp";
    return std::nullopt;
}

}  // namespace

void collect_font_names(const layout::model::Document& document, std::set<std::string>& names,
                        const layout::model::Para& para) {
    const layout::model::ResolvedParagraph resolved = layout::model::resolve_style(document.styles, para);
    for (const layout::model::Run& run : para.runs) {
        const layout::model::TextFormat format = layout::model::resolve_char_format(
            document.styles.sheet.character_styles, resolved.format.character, run.style, run.props);
        std::string name = format.font.family;
        if (format.font.weight > 599) name += " Bold";
        if (format.font.italic) name += " Italic";
        names.insert(std::move(name));
    }
}

std::set<std::string> document_font_names(const layout::model::Document& document) {
    std::set<std::string> names;
    for (const auto& story : document.stories) {
        for (const layout::model::Block& block : story->blocks)
            layout::model::for_each_paragraph(
                block, [&](const layout::model::Para& para) { collect_font_names(document, names, para); });
    }
    return names;
}

std::optional<std::string> short_extension(std::string_view path_or_name) {
    auto extension = document::lower_extension(std::filesystem::path(path_or_name));
    if (!extension || extension->empty() || extension->size() > 5) return std::nullopt;
    for (const char c : *extension)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return std::nullopt;
    return extension;
}

std::string picture_extension(const layout::model::PictureAsset& picture) {
    if (auto sniffed = sniffed_extension(*picture.data)) return *sniffed;
    if (picture.source)
        if (auto from_source = short_extension(*picture.source)) return *from_source;
    if (auto from_name = short_extension(picture.name)) return *from_name;
    return "bin";
}

}  // namespace quirel_app::editor::extras
