// Writes the seven example documents of the start screen and their previews into a folder: for each id,
// "{id}.qrld" and "{id}.jpg" ("cards.png" for the business cards). Each document is checked against the
// page count and size its facts line gives before it is written.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "doc/package_contents.hpp"
#include "doc/package_writer.hpp"
#include "doc_format/content.hpp"
#include "layout/compose/document_composition.hpp"
#include "layout/model/default_document.hpp"
#include "layout/model/document.hpp"
#include "layout/model/page_geometry.hpp"
#include "layout/model/pages.hpp"
#include "layout/model/threading.hpp"
#include "layout/samples/default_swatches.hpp"
#include "layout/samples/sample_builders.hpp"
#include "layout/samples/sample_document.hpp"
#include "layout/scene/item_scene.hpp"
#include "layout/scene/page_raster.hpp"
#include "layout/scene/text_frame_scene.hpp"
#include "pdf_engine/picture_encode.hpp"
#include "text_engine/font_collection.hpp"
#include "texts/catalogue.hpp"

namespace {

namespace model = layout::model;
namespace samples = layout::samples;
using samples::detail::SampleKit;

constexpr double mm = 2.834645669291339;
constexpr std::uint32_t preview_side = 640;

struct Example {
    std::string_view id;
    std::size_t pages;
    double width_mm;  // of the trim, as the facts line says
    double height_mm;
    bool png;
};

constexpr Example examples[] = {
    {"flyer", 2, 148, 210, false},      {"magazine", 3, 210, 280, false}, {"menu", 1, 210, 297, false},
    {"newsletter", 2, 210, 297, false}, {"poster", 1, 297, 420, false},   {"trifold", 2, 297, 210, false},
    {"cards", 2, 85, 55, true},
};

const texts::Catalogue& catalogue() {
    return texts::current_texts<texts::Catalogue>();
}

std::uint64_t swatch_named(const model::Document& document, std::string_view name) {
    for (const auto& swatch : document.swatches.swatches)
        if (swatch.name == name) return swatch.id;
    return 0;
}

SampleKit kit_for(model::Document& document) {
    return SampleKit{document,
                     catalogue(),
                     swatch_named(document, catalogue().swatch_lake),
                     swatch_named(document, catalogue().swatch_sand),
                     model::content_box(document, 0),
                     document.layers.front().id,
                     samples::detail::body(catalogue().sample_lake_text_1),
                     samples::detail::body(catalogue().sample_lake_text_2)};
}

// A document of `pages` pages of the size, with the swatches every sample has.
model::Document blank_pages(double width, double height, double margin, std::uint16_t columns,
                            std::size_t pages, bool facing) {
    model::Setup setup;
    setup.width = width;
    setup.height = height;
    setup.facing = facing;
    setup.margins = model::Margins::all(margin);
    setup.columns = columns;
    setup.gutter = 5 * mm;
    setup.bleed = model::Insets::all(samples::detail::kBleed);
    setup.slug = model::Insets::all(0.0);
    model::Document document = model::default_styles(setup);
    samples::default_swatches(document);
    if (pages > 1) (void)model::insert_pages(document, 0, pages - 1, document.pages.front().master);
    for (auto [name, value] : {std::pair{catalogue().swatch_lake, model::Cmyk{0.9f, 0.05f, 0.4f, 0.0f}},
                               std::pair{catalogue().swatch_sand, model::Cmyk{0.0f, 0.08f, 0.18f, 0.02f}}}) {
        const std::uint64_t id = model::next_swatch_id(document.swatches);
        document.swatches.swatches.push_back(
            model::Swatch{id, std::string(name), model::Process{value}, false, false});
    }
    return document;
}

std::vector<model::Para> article(const SampleKit& kit, std::size_t repeats) {
    std::vector<model::Para> paras;
    for (std::size_t i = 0; i < repeats; ++i) {
        paras.push_back(kit.body_1);
        paras.push_back(kit.body_2);
    }
    return paras;
}

// An evening sky over a lake, banded and grainy enough to compress like a photograph.
std::string photo_rgb(std::uint32_t width, std::uint32_t height) {
    std::string rgb;
    rgb.reserve(std::size_t{3} * width * height);
    const std::uint32_t shore = height * 3 / 5;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const double grain = static_cast<double>((x * 7919u + y * 104729u) % 17u) - 8.0;
            const double t = static_cast<double>(y) / height;
            double r = 0, g = 0, b = 0;
            if (y < shore) {
                r = 250 - 60 * t;
                g = 170 + 40 * t;
                b = 110 + 120 * t;
            } else {
                r = 40 + 30 * std::sin(x * 0.05 + y * 0.3);
                g = 90 + 20 * t;
                b = 120 + 30 * std::sin(y * 0.2);
            }
            for (double c : {r, g, b}) rgb.push_back(static_cast<char>(std::clamp(c + grain, 0.0, 255.0)));
        }
    }
    return rgb;
}

struct Photo {
    std::string jpeg;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The photo in every empty picture frame, fitted to fill it.
void fill_picture_frames(model::Document& document, const Photo& photo) {
    model::PictureAsset asset;
    asset.id = model::take_id(document);
    asset.name = "lake.jpg";
    asset.width = photo.width;
    asset.height = photo.height;
    asset.data = model::PictureBytes(std::vector<std::uint8_t>(photo.jpeg.begin(), photo.jpeg.end()));
    bool used = false;
    for (auto& page : document.pages.make_mut_all()) {
        for (auto& item : page.items.make_mut()) {
            if (auto* frame = std::get_if<model::ImageFrame>(&item.kind); frame && !frame->asset) {
                frame->asset = asset.id;
                used = true;
            }
        }
    }
    if (used) document.assets.push_back(std::move(asset));
}

// The sample flyer with its programme on a second page.
doc_format::DocumentState flyer() {
    doc_format::DocumentState state = samples::build_sample_document(0);
    model::Document& document = state.layout;
    (void)model::insert_pages(document, 0, 1, document.pages.front().master);
    SampleKit kit = kit_for(document);
    std::vector<model::Para> programme = {samples::detail::heading(catalogue().sample_flyer_subhead)};
    for (auto& para : article(kit, 3)) programme.push_back(std::move(para));
    samples::detail::add_text_frame(kit, 1, model::content_box(document, 1), std::move(programme), 1);
    return state;
}

// A cover, then a spread whose story runs across both pages and opens with a drop cap.
doc_format::DocumentState magazine() {
    model::Document document = blank_pages(210 * mm, 280 * mm, 15 * mm, 2, 3, true);
    SampleKit kit = kit_for(document);
    samples::detail::add_footers_to_first_template(kit);
    samples::detail::build_flyer_or_poster(kit, catalogue().sample_newsletter_headline,
                                           catalogue().sample_newsletter_subhead);
    std::vector<model::Para> story = {samples::detail::heading(catalogue().sample_newsletter_headline)};
    for (auto& para : article(kit, 8)) story.push_back(std::move(para));
    story[1].props->drop_cap = std::optional(model::DropCap{3, 1});
    const auto left =
        samples::detail::add_text_frame(kit, 1, model::content_box(document, 1), std::move(story), 2);
    const auto right = samples::detail::add_text_frame(kit, 2, model::content_box(document, 2), {}, 2);
    if (left && right) (void)model::thread_frames(document, *left, *right);
    return doc_format::document_from_layout(std::move(document));
}

// The sample newsletter on two facing pages.
doc_format::DocumentState newsletter() {
    model::Document document = blank_pages(210 * mm, 297 * mm, 15 * mm, 2, 2, true);
    SampleKit kit = kit_for(document);
    samples::detail::build_newsletter(kit);
    return doc_format::document_from_layout(std::move(document));
}

doc_format::DocumentState example_document(std::string_view id) {
    if (id == "flyer") return flyer();
    if (id == "magazine") return magazine();
    if (id == "newsletter") return newsletter();
    if (id == "menu") return samples::build_sample_document(3);
    if (id == "poster") return samples::build_sample_document(1);
    if (id == "trifold") return samples::build_sample_document(2);
    return samples::build_sample_document(5);
}

bool true_to_facts(const Example& example, const model::Document& document) {
    const auto near = [](double points, double millimetres) {
        return std::abs(points - millimetres * mm) < 0.5;
    };
    return document.pages.size() == example.pages && near(document.setup.width, example.width_mm) &&
           near(document.setup.height, example.height_mm);
}

bool write_file(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

int fail(std::string_view id, std::string_view what) {
    std::fprintf(stderr, "make_example_documents: %.*s: %.*s\n", static_cast<int>(id.size()), id.data(),
                 static_cast<int>(what.size()), what.data());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_example_documents FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    layout::compose::LayoutContext context(text_engine::scan_system_fonts());
    layout::scene::RasterCache cache;

    Photo photo{{}, 800, 533};
    if (auto jpeg =
            pdf_engine::encode_rgb_jpeg(photo_rgb(photo.width, photo.height), photo.width, photo.height, 80))
        photo.jpeg = std::move(*jpeg);
    else
        return fail("photo", jpeg.error());

    for (const Example& example : examples) {
        doc_format::DocumentState state = example_document(example.id);
        fill_picture_frames(state.layout, photo);
        const model::Document& document = state.layout;
        if (!true_to_facts(example, document)) return fail(example.id, "not the pages its facts line gives");

        const std::string file_name = std::string(example.id) + ".qrld";
        const auto stories = layout::compose::compose_document(context, document, {file_name, {2026, 1, 1}});
        const layout::scene::ComposedText text(document, stories);
        const layout::scene::PageScene cover = layout::scene::draw_page_items(document, text, 0, false);

        layout::scene::PageImage image = layout::scene::render_page_image(cover, cache, preview_side);
        std::string rgb;
        rgb.reserve(std::size_t{3} * image.width * image.height);
        for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4)
            rgb.append(reinterpret_cast<const char*>(&image.pixels[i]), 3);
        auto preview = example.png ? pdf_engine::encode_rgb_png(rgb, image.width, image.height)
                                   : pdf_engine::encode_rgb_jpeg(rgb, image.width, image.height, 85);
        if (!preview) return fail(example.id, preview.error());
        const std::string preview_name = std::string(example.id) + (example.png ? ".png" : ".jpg");
        if (!write_file(folder / preview_name, *preview))
            return fail(example.id, "the preview was not written");

        auto content = doc_format::write_content(state, {});
        if (!content) return fail(example.id, content.error().to_string());
        auto contents = doc::package_contents_from(std::move(*content));
        if (!contents) return fail(example.id, "the content is not JSON");
        const doc::ThumbnailSource thumbnail = [&] {
            return layout::scene::page_thumbnail_png(cover, cache);
        };
        auto written = doc::write_document_package(folder / file_name, *contents, thumbnail, false);
        if (!written) return fail(example.id, written.error().to_string());
    }
    return 0;
}
