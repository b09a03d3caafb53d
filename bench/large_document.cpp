#include "bench/large_document.hpp"

#include <string>
#include <vector>

#include "bench/bench_main.hpp"
#include "layout/model/default_document.hpp"

namespace bench {

namespace {

using namespace layout::model;

Run run(std::string text) {
    Run r;
    r.text = std::move(text);
    return r;
}

Document build_document() {
    const std::size_t pages = bench::scaled(2000);
    const std::size_t items_per_page = 12;
    const std::size_t paragraphs_per_story = 50;
    const std::string text =
        "Folvane sets type across frames, keeps styles in sheets and writes every change to disk so that "
        "nothing is lost; ünïcödé text and \"quotes\" travel as they are. ";

    Document doc = default_styles(Setup{});
    const Id layer = doc.layers.front().id;
    for (int i = 0; i < 8; ++i)
        doc.assets.push_back(
            PictureAsset{take_id(doc), "photo.jpg", 1600, 1068, std::nullopt,
                         PictureBytes(std::vector<std::uint8_t>(256 * 1024, std::uint8_t(i)))});
    doc.pages.resize(pages);
    for (Page& page : doc.pages.make_mut_all()) {
        Story story;
        story.id = take_id(doc);
        auto& items = page.items.make_mut();
        for (std::size_t i = 0; i < items_per_page; ++i) {
            Item item;
            item.id = take_id(doc);
            item.layer = layer;
            const double offset = 1.5 * static_cast<double>(i);
            item.bounds = {36.0 + offset, 48.25 + offset, 300.125 + offset, 400.0 + offset / 3.0};
            if (i == 0) {
                item.kind = TextFrame{story.id, 2, 12.0, VerticalAlign::Top, false, false, std::nullopt};
                story.frames.push_back(item.id);
            } else if (i % 3 == 1) {
                item.kind =
                    ImageFrame{doc.assets[i % 8].id, ImageFit::FillProportionally, {-12.5, 3.0}, 0.48};
            } else {
                item.kind = Shape{Polygon{6, 0.35}};
                item.appearance.fill = Paint{Solid{SwatchRef{2}, 0.6f}};
                item.appearance.stroke = Stroke{Paint{Solid{SwatchRef{1}, 1.0f}}, 0.75};
                item.transform = Affine::rotate(0.1 * static_cast<double>(i));
            }
            items.push_back(std::move(item));
        }
        for (std::size_t p = 0; p < paragraphs_per_story; ++p) {
            Para para;
            para.style = p == 0 ? "h1" : "body";
            para.runs.push_back(run(text));
            Run bold = run("emphasised words");
            bold.style = "bold";
            para.runs.push_back(std::move(bold));
            Run sized = run(text.substr(0, 60));
            sized.props->size = 11.5f;
            sized.props->tracking = 0.2f;
            para.runs.push_back(std::move(sized));
            story.blocks.push_back(std::move(para));
        }
        doc.stories.push_back(std::move(story));
    }
    return doc;
}

}  // namespace

const Document& large_document() {
    static const Document doc = build_document();
    return doc;
}

}  // namespace bench
