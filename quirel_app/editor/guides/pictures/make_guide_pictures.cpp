// Writes the learn guides' twelve pictures into a folder: for each guide a page or spread of the built-in
// document it talks about, drawn by the page renderer on a tinted ground and kept as a 640 × 400 baseline
// JPEG named "guide-NN.jpg".
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "layout/compose/composition_cache.hpp"
#include "layout/compose/document_composition.hpp"
#include "layout/model/page_geometry.hpp"
#include "layout/samples/blank_document.hpp"
#include "layout/samples/sample_document.hpp"
#include "layout/scene/item_scene.hpp"
#include "layout/scene/page_raster.hpp"
#include "layout/scene/text_frame_scene.hpp"
#include "pdf_engine/picture_encode.hpp"
#include "text_engine/font_collection.hpp"

namespace {

namespace model = layout::model;
namespace scene = layout::scene;

constexpr std::uint16_t picture_width = 640;
constexpr std::uint16_t picture_height = 400;
constexpr double ground_margin = 28;
constexpr double page_gap = 6;

struct Picture {
    std::optional<std::size_t> sample;  // a built-in document, or blank pages of several sizes
    std::size_t first_page;
    std::size_t page_count;  // one page or a spread of two
    color_management::Rgb8 ground;
};

// In the order of the guides; the built-in documents by their index (flyer, poster, trifold, menu,
// newsletter, card, booklet).
constexpr Picture pictures[] = {
    {std::nullopt, 0, 4, {222, 232, 226}},  // start: blank pages of the sizes one starts from
    {6, 0, 2, {214, 226, 236}},             // workspace
    {0, 0, 1, {236, 226, 214}},             // frames
    {2, 0, 2, {222, 228, 238}},             // export
    {6, 2, 2, {232, 222, 232}},             // styles
    {4, 0, 2, {226, 236, 222}},             // flow
    {3, 0, 1, {240, 232, 216}},             // tabs
    {4, 2, 2, {216, 230, 232}},             // pages
    {6, 4, 2, {230, 226, 240}},             // templates
    {2, 1, 1, {226, 236, 232}},             // pictures
    {1, 0, 1, {238, 222, 222}},             // print
    {5, 0, 2, {224, 230, 240}},             // merge
};

// A blank page of the size in millimetres, with 10 mm margins.
doc_format::DocumentState blank_page(double width_mm, double height_mm) {
    constexpr double points_per_mm = 72.0 / 25.4;
    layout::samples::NewDocumentSettings settings;
    settings.width = width_mm * points_per_mm;
    settings.height = height_mm * points_per_mm;
    settings.margin_top = settings.margin_bottom = settings.margin_inside = settings.margin_outside =
        10 * points_per_mm;
    return layout::samples::build_blank_document(settings);
}

// The pages to draw, each with its document.
std::vector<std::pair<doc_format::DocumentState, std::size_t>> pages_of(const Picture& picture) {
    std::vector<std::pair<doc_format::DocumentState, std::size_t>> pages;
    if (!picture.sample) {
        // The sizes one starts from: A3, A4, A5 and a business card.
        for (const auto& [width, height] :
             {std::pair{297.0, 420.0}, {210.0, 297.0}, {148.0, 210.0}, {85.0, 55.0}})
            pages.emplace_back(blank_page(width, height), 0);
        return pages;
    }
    const doc_format::DocumentState state = layout::samples::build_sample_document(*picture.sample);
    const std::size_t last = std::min(picture.first_page + picture.page_count, state.layout.pages.size());
    for (std::size_t index = picture.first_page; index < last; ++index) pages.emplace_back(state, index);
    return pages;
}

// The pages side by side on their feet, scaled to fit the ground with its margin and centred on it.
std::optional<std::string> draw(const Picture& picture, layout::compose::LayoutContext& context) {
    const auto sources = pages_of(picture);
    double height = 0;
    for (const auto& [state, index] : sources)
        height = std::max(height, model::page_size(state.layout, index).height);
    // Pages of one document touch at the spine; separate sizes stand apart.
    const double gap = picture.sample ? page_gap : 4 * page_gap;
    std::vector<scene::PlacedPage> pages;
    double x = 0;
    for (const auto& [state, index] : sources) {
        const model::Document& document = state.layout;
        const auto stories = layout::compose::compose_document(context, document, {});
        const scene::ComposedText text(document, stories);
        const model::PageSize size = model::page_size(document, index);
        scene::PlacedPage placed;
        placed.placement = {x, height - size.height, size.width, size.height, index, 0};
        placed.scene =
            std::make_shared<const scene::PageScene>(scene::draw_page_items(document, text, index, false));
        pages.push_back(std::move(placed));
        x += size.width + gap;
    }
    if (pages.empty()) return std::nullopt;
    const double width = x - gap;
    const double scale =
        std::min((picture_width - 2 * ground_margin) / width, (picture_height - 2 * ground_margin) / height);
    const geometry::Affine transform = geometry::Affine::translate((picture_width - width * scale) / 2,
                                                                   (picture_height - height * scale) / 2) *
                                       geometry::Affine::scale(scale, scale);
    scene::RasterCache cache;
    scene::Pixmap pixmap = scene::render_pages_rgba(pages, picture.ground, true, cache, transform,
                                                    picture_width, picture_height);
    scene::unpremultiply_opaque(pixmap.pixels);
    std::string rgb;
    rgb.reserve(std::size_t{picture_width} * picture_height * 3);
    for (std::size_t i = 0; i + 3 < pixmap.pixels.size(); i += 4) {
        rgb.append(reinterpret_cast<const char*>(&pixmap.pixels[i]), 3);
    }
    auto jpeg = pdf_engine::encode_rgb_jpeg(rgb, picture_width, picture_height, 85);
    if (!jpeg) {
        std::fprintf(stderr, "make_guide_pictures: %s\n", jpeg.error().c_str());
        return std::nullopt;
    }
    return std::move(*jpeg);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_guide_pictures FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    layout::compose::LayoutContext context(text_engine::scan_system_fonts());
    for (std::size_t i = 0; i < std::size(pictures); ++i) {
        const auto jpeg = draw(pictures[i], context);
        if (!jpeg) {
            std::fprintf(stderr, "make_guide_pictures: guide %zu has no picture\n", i);
            return 1;
        }
        char name[32];
        std::snprintf(name, sizeof name, "guide-%02zu.jpg", i);
        std::ofstream out(folder / name, std::ios::binary);
        out.write(jpeg->data(), static_cast<std::streamsize>(jpeg->size()));
        if (!out) {
            std::fprintf(stderr, "make_guide_pictures: cannot write %s\n", name);
            return 1;
        }
    }
    return 0;
}
