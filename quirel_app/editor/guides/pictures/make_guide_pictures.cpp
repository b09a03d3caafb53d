// Writes the learn guides' twelve pictures into a folder: for each guide a page or spread of the built-in
// document it talks about, drawn by the page renderer on a tinted ground and kept as a 640 × 400 baseline
// JPEG named "guide-NN.jpg". The first guide, about starting a document, shows the New document sheet
// instead, from a picture of the sheet as the program draws it (kept current by the sheet's tests).
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "layout/compose/composition_cache.hpp"
#include "layout/compose/document_composition.hpp"
#include "layout/model/page_geometry.hpp"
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
    std::optional<std::size_t> sample;  // a built-in document, or the New document sheet
    std::size_t first_page;
    std::size_t page_count;  // one page or a spread of two
    color_management::Rgb8 ground;
};

// In the order of the guides; the built-in documents by their index (flyer, poster, trifold, menu,
// newsletter, card, booklet).
constexpr Picture pictures[] = {
    {std::nullopt, 0, 0, {222, 232, 226}},  // start: the New document sheet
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

// The pages to draw, each with its document.
std::vector<std::pair<doc_format::DocumentState, std::size_t>> pages_of(const Picture& picture) {
    std::vector<std::pair<doc_format::DocumentState, std::size_t>> pages;
    const doc_format::DocumentState state = layout::samples::build_sample_document(*picture.sample);
    const std::size_t last = std::min(picture.first_page + picture.page_count, state.layout.pages.size());
    for (std::size_t index = picture.first_page; index < last; ++index) pages.emplace_back(state, index);
    return pages;
}

std::optional<std::string> jpeg_of(const std::string& rgb) {
    auto jpeg = pdf_engine::encode_rgb_jpeg(rgb, picture_width, picture_height, 85);
    if (!jpeg) {
        std::fprintf(stderr, "make_guide_pictures: %s\n", jpeg.error().c_str());
        return std::nullopt;
    }
    return std::move(*jpeg);
}

// The sheet seen close up: its upper part large enough to read, on the tinted ground with a soft
// shadow, running off the picture's foot.
std::optional<std::string> draw_sheet(const std::filesystem::path& sheet_png, color_management::Rgb8 ground) {
    cairo_surface_t* sheet = cairo_image_surface_create_from_png(sheet_png.c_str());
    if (cairo_surface_status(sheet) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "make_guide_pictures: cannot read %s\n", sheet_png.c_str());
        cairo_surface_destroy(sheet);
        return std::nullopt;
    }
    constexpr double shown_width = 520, top = 36, radius = 12;
    const double scale = shown_width / cairo_image_surface_get_width(sheet);
    const double left = (picture_width - shown_width) / 2;
    const double height = cairo_image_surface_get_height(sheet) * scale;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture_width, picture_height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, ground.r / 255.0, ground.g / 255.0, ground.b / 255.0);
    cairo_paint(cr);
    const auto rounded = [&](double inset) {
        cairo_new_sub_path(cr);
        const double x0 = left - inset, y0 = top - inset, x1 = left + shown_width + inset,
                     y1 = top + height + inset;
        const double r = radius * scale + inset;
        cairo_arc(cr, x1 - r, y0 + r, r, -std::numbers::pi / 2, 0);
        cairo_arc(cr, x1 - r, y1 - r, r, 0, std::numbers::pi / 2);
        cairo_arc(cr, x0 + r, y1 - r, r, std::numbers::pi / 2, std::numbers::pi);
        cairo_arc(cr, x0 + r, y0 + r, r, std::numbers::pi, 1.5 * std::numbers::pi);
        cairo_close_path(cr);
    };
    // A shadow of a few faint layers, each a little wider, dropped a little.
    cairo_save(cr);
    cairo_translate(cr, 0, 4);
    for (int layer = 8; layer >= 1; --layer) {
        rounded(layer);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.018);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    rounded(0);
    cairo_clip(cr);
    cairo_translate(cr, left, top);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, sheet, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    std::string rgb;
    rgb.reserve(std::size_t{picture_width} * picture_height * 3);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < picture_height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t{y} * stride);
        for (int x = 0; x < picture_width; ++x) {
            rgb.push_back(static_cast<char>((row[x] >> 16) & 0xff));
            rgb.push_back(static_cast<char>((row[x] >> 8) & 0xff));
            rgb.push_back(static_cast<char>(row[x] & 0xff));
        }
    }
    cairo_surface_destroy(surface);
    cairo_surface_destroy(sheet);
    return jpeg_of(rgb);
}

// The pages side by side on their feet, scaled to fit the ground with its margin and centred on it.
std::optional<std::string> draw(const Picture& picture, layout::compose::LayoutContext& context) {
    const auto sources = pages_of(picture);
    double height = 0;
    for (const auto& [state, index] : sources)
        height = std::max(height, model::page_size(state.layout, index).height);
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
        x += size.width + page_gap;
    }
    if (pages.empty()) return std::nullopt;
    const double width = x - page_gap;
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
    return jpeg_of(rgb);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_guide_pictures FOLDER SHEET_PNG\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::filesystem::path sheet_png = argv[2];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    layout::compose::LayoutContext context(text_engine::scan_system_fonts());
    for (std::size_t i = 0; i < std::size(pictures); ++i) {
        const auto jpeg =
            pictures[i].sample ? draw(pictures[i], context) : draw_sheet(sheet_png, pictures[i].ground);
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
