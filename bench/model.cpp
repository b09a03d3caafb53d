// Copying a document and comparing the copy with the original: what every edit step pays before it
// changes anything, and what the history pays to learn whether an edit changed anything.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/bench_main.hpp"
#include "layout/model/default_document.hpp"
#include "layout/model/document.hpp"
#include "layout/model/page_geometry.hpp"
#include "layout/model/text_edit.hpp"

namespace {

using namespace layout::model;

struct Size {
    std::size_t pages;
    std::size_t paragraphs;
    std::size_t items;
};

Size document_size() {
    return {bench::scaled(500), bench::scaled(20000), bench::scaled(5000)};
}

Run styled_run(std::string text, std::string style) {
    Run run;
    run.text = std::move(text);
    run.style = std::move(style);
    return run;
}

// Pages with one text frame each (one story per page) and shapes, pictures and groups making up the rest of
// the items; the paragraphs are spread over the stories, each with a plain run and a styled, linked one.
Document build_document(const Size& size) {
    Document doc = default_styles(default_page_setup());
    const Id layer = doc.layers.front().id;
    doc.pages.resize(size.pages);
    doc.assets.push_back(PictureAsset{take_id(doc), "photo.jpg", 1600, 1068, std::nullopt,
                                      PictureBytes(std::vector<std::uint8_t>(64 * 1024, 0x5a))});
    const Id asset = doc.assets.back().id;

    const std::size_t items_per_page = std::max<std::size_t>(size.items / size.pages, 1);
    const std::size_t paras_per_story = std::max<std::size_t>(size.paragraphs / size.pages, 1);
    for (std::size_t p = 0; p < size.pages; ++p) {
        std::vector<Item> items;
        Story story;
        story.id = take_id(doc);
        for (std::size_t i = 0; i < items_per_page; ++i) {
            Item item;
            item.id = take_id(doc);
            item.layer = layer;
            const double offset = static_cast<double>(i);
            item.bounds = {36.0 + offset, 36.0 + offset, 300.0 + offset, 400.0 + offset};
            if (i == 0) {
                item.kind = TextFrame{story.id, 2, 12.0, VerticalAlign::Top, false, false, std::nullopt};
                story.frames.push_back(item.id);
            } else if (i % 3 == 0) {
                item.kind = ImageFrame{asset, ImageFit::FitProportionally, {}, 1.0};
            } else if (i % 3 == 1) {
                item.kind = Shape{Polygon{6, 0.3}};
                item.appearance.fill = Solid{SwatchRef{5}, 0.5f};
                item.appearance.stroke = Stroke{Solid{SwatchRef{1}, 1.0f}, 0.5, DashStyle::Solid, {}, {}};
            } else {
                item.kind = Shape{Ellipse{}};
                item.link = PageLink{(p + 1) % size.pages};
            }
            items.push_back(std::move(item));
        }
        doc.pages.make_mut(p).master = doc.masters.front().id;
        doc.pages.make_mut(p).items = ItemList(std::move(items));
        for (std::size_t k = 0; k < paras_per_story; ++k) {
            Para para = new_paragraph(k % 10 == 0 ? "h2" : "body",
                                      "Paragraph text of a story, long enough for a line ");
            para.runs.push_back(styled_run("emphasis", "bold"));
            para.runs.back().link = UrlLink{"https://folvane.example/" + std::to_string(k)};
            story.blocks.emplace_back(std::move(para));
        }
        doc.stories.emplace_back(std::move(story));
    }
    return doc;
}

// The edit step's cost before any change: a copy, and the history's check that nothing changed.
void BM_CopyAndCompare(benchmark::State& state) {
    const Document doc = build_document(document_size());
    for (auto _ : state) {
        Document copy = clone_document(doc);
        benchmark::DoNotOptimize(eq_document(doc, copy));
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CopyAndCompare)->Unit(benchmark::kMicrosecond);

// An edit of one item on one page: only that page's item list is copied and compared deeply.
void BM_CopyEditOneItemAndCompare(benchmark::State& state) {
    const Size size = document_size();
    const Document doc = build_document(size);
    const std::size_t page = size.pages / 2;
    for (auto _ : state) {
        Document copy = clone_document(doc);
        copy.pages.make_mut(page).items.make_mut().front().bounds.x1 += 1.0;
        benchmark::DoNotOptimize(eq_document(doc, copy));
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CopyEditOneItemAndCompare)->Unit(benchmark::kMicrosecond);

// The worst case for equality: two documents built apart share nothing and compare field by field.
void BM_CompareUnshared(benchmark::State& state) {
    const Document a = build_document(document_size());
    const Document b = build_document(document_size());
    for (auto _ : state) benchmark::DoNotOptimize(eq_document(a, b));
}
BENCHMARK(BM_CompareUnshared)->Unit(benchmark::kMicrosecond);

}  // namespace
