#include <algorithm>

#include "base/base64.hpp"
#include "base/utf8.hpp"
#include "docimport/picture_size.hpp"
#include "layout/idml/idml_attributes.hpp"
#include "layout/idml/idml_page_items.hpp"
#include "layout/idml/idml_transform.hpp"
#include "layout/idml/idml_xml.hpp"

namespace layout::idml {

using namespace layout::model;

namespace {

// Enough for 64 MiB, which takes 89,478,488 characters with its padding.
constexpr std::size_t kMaxBase64Chars = 89'478'488;
constexpr std::size_t kMaxPictureBytes = 67'108'864;

std::vector<std::uint8_t> embedded_bytes(pugi::xml_node picture) {
    const pugi::xml_node contents = idml_child_element(idml_child_element(picture, "Properties"), "Contents");
    auto text = first_child_text(contents);
    if (!text) return {};
    // Base64 text is ASCII: only text with other bytes or ASCII white space needs the character walk.
    const bool plain = std::all_of(text->begin(), text->end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x80 && c != ' ' && (c < '\t' || c > '\r');
    });
    std::string packed;
    if (plain) {
        packed = std::move(*text);
    } else {
        packed.reserve(text->size());
        for (std::size_t pos = 0; pos < text->size();) {
            const std::size_t at = pos;
            if (!is_unicode_space(base::utf8::next(*text, pos))) packed.append(*text, at, pos - at);
        }
    }
    if (packed.size() > kMaxBase64Chars) return {};
    // Padded groups of four give three bytes each, less the padding: too many is known before decoding.
    const std::size_t padding = packed.ends_with("==") ? 2 : packed.ends_with('=') ? 1 : 0;
    if (packed.size() % 4 == 0 && packed.size() / 4 * 3 - padding > kMaxPictureBytes) return {};
    auto decoded = base::base64::decode(packed);
    if (!decoded || decoded->size() > kMaxPictureBytes) return {};
    return std::move(*decoded);
}

}  // namespace

std::optional<ImageFrame> read_idml_picture(IdmlReadState& state, pugi::xml_node rectangle,
                                            const geometry::Rect& frame_bounds) {
    pugi::xml_node picture = idml_child_element(rectangle, "Image");
    if (!picture) picture = idml_child_element(rectangle, "PDF");
    if (!picture) picture = idml_child_element(rectangle, "EPS");
    if (!picture) return std::nullopt;

    PictureAsset asset;
    std::vector<std::uint8_t> bytes = embedded_bytes(picture);
    if (const auto size = docimport::picture_pixel_size(bytes)) {
        asset.width = size->width;
        asset.height = size->height;
    }
    if (auto link = idml_attribute(idml_child_element(picture, "Link"), "LinkResourceURI")) {
        asset.source = cut_chars(*link, 2048);
    }
    asset.id = take_id(state.document);
    if (asset.source) {
        // The name after the last folder, or after the scheme of an address without folders ("file:a.png").
        const std::size_t slash = asset.source->find_last_of("/:");
        asset.name = slash == std::string::npos ? *asset.source : asset.source->substr(slash + 1);
    } else {
        asset.name = "Picture";
    }
    asset.data = PictureBytes(std::move(bytes));

    ImageFrame frame;
    frame.asset = asset.id;
    frame.fit = ImageFit::FillProportionally;
    const pugi::xml_node bounds =
        idml_child_element(idml_child_element(picture, "Properties"), "GraphicBounds");
    const auto left = idml_number_attribute(bounds, "Left");
    const auto top = idml_number_attribute(bounds, "Top");
    const auto right = idml_number_attribute(bounds, "Right");
    const auto bottom = idml_number_attribute(bounds, "Bottom");
    if (left && top && right && bottom && asset.width != 0) {
        const geometry::Rect box = idml_item_transform(picture).apply(
            geometry::Rect::from_corners({*left, *top}, {*right, *bottom}));
        frame.offset = {box.x0 - frame_bounds.x0, box.y0 - frame_bounds.y0};
        frame.scale = box.width() / asset.width;
        frame.fit = ImageFit::Manual;
    }
    state.document.assets.push_back(std::move(asset));
    return frame;
}

}  // namespace layout::idml
