#include "layout/epub/epub_pictures.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "layout/scene/item_scene.hpp"

namespace layout::epub {

using namespace layout::model;

namespace {

const char* picture_type(const std::vector<std::uint8_t>& bytes, const char*& extension) {
    if (bytes.size() >= 4 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G') {
        extension = "png";
        return "image/png";
    }
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) {
        extension = "jpg";
        return "image/jpeg";
    }
    if (bytes.size() >= 4 && bytes[0] == 'G' && bytes[1] == 'I' && bytes[2] == 'F' && bytes[3] == '8') {
        extension = "gif";
        return "image/gif";
    }
    return nullptr;
}

const PictureAsset* find_asset(const Document& document, Id id) {
    const auto& assets = document.assets;
    const auto asset =
        std::find_if(assets.begin(), assets.end(), [&](const PictureAsset& a) { return a.id == id; });
    return asset == assets.end() ? nullptr : &*asset;
}

}  // namespace

bool book_shows_picture(const Document& document, Id id) {
    const PictureAsset* asset = find_asset(document, id);
    const char* extension = nullptr;
    return asset && picture_type(*asset->data, extension);
}

std::optional<std::string> add_book_picture(const Document& document, std::vector<BookPicture>& pictures,
                                            Id id) {
    const PictureAsset* asset = find_asset(document, id);
    if (!asset) return std::nullopt;
    const char* extension = nullptr;
    const char* type = picture_type(*asset->data, extension);
    if (!type) return std::nullopt;
    std::string file = fmt::format("images/picture-{:03}.{}", pictures.size() + 1, extension);
    pictures.push_back({file, *asset->data, type});
    return file;
}

void anchored_pictures_html(const Document& document, const Item& item, std::vector<BookPicture>& pictures,
                            std::string& out) {
    if (scene::item_left_out(document, item, true)) return;
    if (const auto* image = as_image_frame(item); image && image->asset) {
        if (const auto file = add_book_picture(document, pictures, *image->asset))
            out += fmt::format("<img src=\"{}\" alt=\"\"/>", *file);
    }
    if (const auto* group = as_group(item))
        for (const Item& member : group->items) anchored_pictures_html(document, member, pictures, out);
}

}  // namespace layout::epub
