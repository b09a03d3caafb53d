// Writes the built-in sample document file that the program carries for its self-test: the two-page
// trifold template with eleven more notes, each its own story, and its picture frames showing one JPEG.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "doc/package_contents.hpp"
#include "doc/package_writer.hpp"
#include "doc_format/content.hpp"
#include "layout/model/document.hpp"
#include "layout/model/page_geometry.hpp"
#include "layout/samples/sample_document.hpp"
#include "layout/samples/sample_kit.hpp"
#include "pdf_engine/picture_encode.hpp"
#include "texts/areas/samples.hpp"

namespace {

namespace model = layout::model;

// A soft diagonal gradient: it compresses like a photograph, not like a flat colour.
std::string gradient_rgb(std::uint32_t width, std::uint32_t height) {
    std::string rgb;
    rgb.reserve(static_cast<std::size_t>(width) * height * 3);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            rgb.push_back(static_cast<char>(40 + x * 180 / width));
            rgb.push_back(static_cast<char>(90 + (x + y) * 100 / (width + height)));
            rgb.push_back(static_cast<char>(200 - y * 150 / height));
        }
    }
    return rgb;
}

constexpr const char* notes[] = {
    "Fold the sheet twice along the marks.",
    "Print on both sides of a heavy paper.",
    "The middle panel faces the reader first.",
    "Keep text clear of the folds.",
    "Pictures bleed past the trim by three millimetres.",
    "Headings share one paragraph style.",
    "Colours come from the two sample swatches.",
    "Body text is set in two sizes only.",
    "Page numbers sit on the page template.",
    "Check the spelling before export.",
    "Export for a print shop with crop marks.",
};

// Eleven notes, each a text frame of its own story, in a row of small boxes along the pages' feet.
void add_notes(layout::samples::detail::SampleKit& kit) {
    const double foot = kit.height() - 60;
    for (std::size_t i = 0; i < std::size(notes); ++i) {
        const std::size_t page = i % 2;
        const double left = 20 + static_cast<double>(i / 2) * (kit.width() - 40) / 6;
        const model::Rect box{left, foot, left + (kit.width() - 40) / 6 - 6, foot + 40};
        if (!layout::samples::detail::add_text_frame(kit, page, box,
                                                     {layout::samples::detail::caption(notes[i])}, 1)) {
            std::fprintf(stderr, "make_sample_document: no page %zu\n", page);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_document OUTPUT\n");
        return 2;
    }
    doc_format::DocumentState state = layout::samples::build_sample_document(2);
    model::Document& document = state.layout;
    const texts::SamplesTexts& catalogue = texts::current_texts<texts::SamplesTexts>();
    layout::samples::detail::SampleKit kit{document,
                                           catalogue,
                                           0,
                                           0,
                                           model::content_box(document, 0),
                                           document.layers.front().id,
                                           layout::samples::detail::body(catalogue.sample_lake_text_1),
                                           layout::samples::detail::body(catalogue.sample_lake_text_2)};
    add_notes(kit);

    constexpr std::uint32_t width = 640, height = 420;
    auto jpeg = pdf_engine::encode_rgb_jpeg(gradient_rgb(width, height), width, height, 85);
    if (!jpeg) {
        std::fprintf(stderr, "make_sample_document: %s\n", jpeg.error().c_str());
        return 1;
    }
    model::PictureAsset asset;
    asset.id = model::take_id(document);
    asset.name = "sample.jpg";
    asset.width = width;
    asset.height = height;
    asset.data = model::PictureBytes(std::vector<std::uint8_t>(jpeg->begin(), jpeg->end()));
    const model::Id picture = asset.id;
    document.assets.push_back(std::move(asset));
    bool shown = false;
    for (auto& page : document.pages.make_mut_all()) {
        for (auto& item : page.items.make_mut()) {
            if (auto* frame = std::get_if<model::ImageFrame>(&item.kind)) {
                frame->asset = picture;
                shown = true;
            }
        }
    }
    if (!shown) {
        layout::samples::detail::add_picture_frame(kit, 0, {40, 40, 240, 180});
        for (auto& item : document.pages.make_mut(0).items.make_mut()) {
            if (auto* frame = std::get_if<model::ImageFrame>(&item.kind)) frame->asset = picture;
        }
    }
    if (document.pages.size() != 2 || document.stories.size() != 14) {
        std::fprintf(stderr, "make_sample_document: %zu pages and %zu stories, not 2 and 14\n",
                     document.pages.size(), document.stories.size());
        return 1;
    }

    auto content = doc_format::write_content(state, {});
    if (!content) {
        std::fprintf(stderr, "make_sample_document: %s\n", content.error().to_string().c_str());
        return 1;
    }
    auto contents = doc::package_contents_from(std::move(*content));
    if (!contents) return 1;
    auto written = doc::write_document_package(argv[1], *contents, {}, false);
    if (!written) {
        std::fprintf(stderr, "make_sample_document: %s\n", written.error().to_string().c_str());
        return 1;
    }
    return 0;
}
