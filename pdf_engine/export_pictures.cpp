#include "pdf_engine/export_pictures.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "layout/scene/item_scene.hpp"
#include "layout/scene/text_frame_scene.hpp"
#include "pdf_engine/export_pages.hpp"

namespace pdf_engine {
namespace {

namespace scene = layout::scene;

// Forms inside forms, as transparency groups nest.
constexpr unsigned kFormDepth = 16;

struct PixelSize {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};

// Each picture a scene draws once, by its id, with its size in pixels.
void add_scene_pictures(const std::vector<scene::SceneNode>& nodes, std::map<std::uint64_t, PixelSize>& out) {
    for (const scene::SceneNode& node : nodes) {
        if (const auto* picture = std::get_if<scene::PictureNode>(&node))
            out.emplace(picture->picture_id, PixelSize{picture->pixel_width, picture->pixel_height});
        if (const auto* group = std::get_if<scene::GroupNode>(&node))
            add_scene_pictures(group->children, out);
    }
}

std::uint64_t whole_number(const Dict& dict, std::string_view key) {
    const Entry* entry = dict_get(dict.entries, key);
    const auto* value = entry ? std::get_if<std::int64_t>(&entry->value) : nullptr;
    return value && *value > 0 ? static_cast<std::uint64_t>(*value) : 0;
}

// The image objects a page or form draws through its resources, forms entered, with their sizes.
void add_pdf_pictures(const PdfFile& file, const Dict& owner, unsigned depth,
                      std::map<std::uint32_t, PixelSize>& out) {
    const Entry* resources_entry = dict_get(owner.entries, "Resources");
    const auto resources = resources_entry ? resolve_dict(file, resources_entry->value) : std::nullopt;
    const Entry* objects_entry = resources ? dict_get(resources->entries, "XObject") : nullptr;
    const auto objects = objects_entry ? resolve_dict(file, objects_entry->value) : std::nullopt;
    if (!objects) return;
    for (const Entry& entry : objects->entries) {
        const auto* ref = std::get_if<Ref>(&entry.value);
        const auto object = ref ? resolve_dict(file, entry.value) : std::nullopt;
        if (!object) continue;
        const auto subtype = pdf_name(*object, "Subtype");
        if (subtype == "Image")
            out.emplace(ref->number,
                        PixelSize{whole_number(*object, "Width"), whole_number(*object, "Height")});
        if (subtype == "Form" && depth < kFormDepth) add_pdf_pictures(file, *object, depth + 1, out);
    }
}

// An image can be the picture as it is or made smaller in its proportions; colour glyphs, drawn as
// images too, seldom are.
bool can_be(const PixelSize& image, const PixelSize& picture) {
    if (image.width == picture.width && image.height == picture.height) return true;
    if (image.width == 0 || image.height == 0 || image.width > picture.width || image.height > picture.height)
        return false;
    const double ratio = static_cast<double>(image.width) / static_cast<double>(image.height);
    const double own = static_cast<double>(picture.width) / static_cast<double>(picture.height);
    return std::abs(ratio - own) <= own * 0.02 + 1.0 / static_cast<double>(image.height);
}

// How many of the pictures an image of the page can be, each image one picture.
std::size_t pictures_drawn(const std::map<std::uint64_t, PixelSize>& shown,
                           std::map<std::uint32_t, PixelSize> drawn) {
    std::size_t found = 0;
    for (const auto& [id, picture] : shown) {
        const auto image = std::find_if(drawn.begin(), drawn.end(), [&](const auto& candidate) {
            return can_be(candidate.second, picture);
        });
        if (image == drawn.end()) continue;
        drawn.erase(image);
        ++found;
    }
    return found;
}

}  // namespace

std::optional<std::string> check_pdf_pictures(const layout::model::Document& document,
                                              const std::vector<layout::compose::ComposedStory>& composition,
                                              std::string_view pdf) {
    const auto file = open_pdf(pdf);
    const auto pages = file ? pdf_pages(*file) : std::nullopt;
    if (!pages) return std::string("the PDF has no pages to look for pictures on");
    const scene::ComposedText text(document, composition);
    for (std::size_t p = 0; p < document.pages.size() && p < pages->pages.size(); ++p) {
        std::map<std::uint64_t, PixelSize> shown;
        add_scene_pictures(scene::draw_page_items(document, text, p, true).nodes, shown);
        std::map<std::uint32_t, PixelSize> drawn;
        add_pdf_pictures(*file, pages->pages[p], 0, drawn);
        if (const std::size_t found = pictures_drawn(shown, std::move(drawn)); found < shown.size())
            return fmt::format("page {} of the PDF draws {} of its {} pictures", p + 1, found, shown.size());
    }
    return std::nullopt;
}

}  // namespace pdf_engine
