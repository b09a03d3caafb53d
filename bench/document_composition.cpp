// Document composition of a 200-page book: a running header with the page number on the page template of
// facing pages, a chapter heading every 12 paragraphs and a footnote every 10. Composing from a fresh
// context (two passes: the headers are gathered, then shown), composing the unchanged document again, and
// autoflowing the text from one frame until it fits.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_main.hpp"
#include "bench/novel_text.hpp"
#include "layout/compose/autoflow.hpp"
#include "layout/compose/document_composition.hpp"
#include "layout/model/default_document.hpp"
#include "layout/model/text_edit.hpp"
#include "text_engine/font_collection.hpp"

namespace {

using namespace layout;

constexpr model::Id kBody = 1;
constexpr model::Id kHeader = 2;

model::Para body_paragraph(const std::string& text, std::size_t index) {
    model::Para para = model::new_paragraph(std::nullopt, text);
    para.props.align = model::Align::justify(model::AlignKind::Left);
    para.runs.front().props->font = model::FontRequest{"Liberation Serif", 400, false, 100};
    para.runs.front().props->size = 10.0f;
    if (index % 12 == 0) {
        para.style = "chapter";
        para.runs.front().text = "Chapter " + std::to_string(index / 12 + 1);
    } else if (index % 10 == 0) {
        model::Run note;
        note.special = model::Footnote{"A note on paragraph " + std::to_string(index) + "."};
        para.runs.push_back(note);
    }
    return para;
}

model::Item text_frame(model::Id id, model::Id story, model::Rect bounds) {
    model::Item frame;
    frame.id = id;
    frame.kind = model::TextFrame{story, 1, 12.0, model::VerticalAlign::Top, false, false, std::nullopt};
    frame.bounds = bounds;
    return frame;
}

// The book with `pages` pages, its text threaded through one frame per page.
model::Document book(std::size_t pages) {
    model::Document doc = model::default_styles(model::Setup{});
    doc.pages.clear();  // the blank document's own page
    doc.setup.facing = true;
    doc.setup.margins = {56, 56, 56, 56};
    doc.next_id = 1'000'000;
    doc.variables.push_back({"Chapter", model::RunningHeader{"chapter"}});
    model::Master master;
    master.id = 3;
    master.left.items = model::ItemList(std::vector<model::Item>{text_frame(4, kHeader, {56, 20, 300, 44})});
    master.right.items =
        model::ItemList(std::vector<model::Item>{text_frame(5, kHeader, {295, 20, 539, 44})});
    doc.masters.push_back(master);
    model::Para header = model::new_paragraph(std::nullopt, " ");
    model::Run number;
    number.special = model::PageNumber{};
    header.runs.insert(header.runs.begin(), number);
    model::Run chapter;
    chapter.special = model::VariableRef{"Chapter"};
    header.runs.push_back(chapter);
    model::Story header_story;
    header_story.id = kHeader;
    header_story.frames = {4, 5};
    header_story.blocks.emplace_back(header);
    doc.stories.emplace_back(std::move(header_story));

    model::Story body;
    body.id = kBody;
    for (std::size_t p = 0; p < pages; ++p) {
        model::Page page;
        page.master = master.id;
        const model::Item frame = text_frame(100 + p, kBody, {56, 56, 539, 786});
        page.items = model::ItemList(std::vector<model::Item>{frame});
        doc.pages.push_back(std::move(page));
        body.frames.push_back(frame.id);
    }
    const auto& paragraphs = bench::novel_paragraphs();
    std::size_t chars = 0;
    for (std::size_t i = 0; chars < pages * 4800 && !paragraphs.empty(); ++i) {
        const std::string& text = paragraphs[i % paragraphs.size()];
        chars += text.size();
        body.blocks.emplace_back(body_paragraph(text, i));
    }
    doc.stories.emplace_back(std::move(body));
    return doc;
}

struct Fixture {
    model::Document document;
    std::unique_ptr<compose::LayoutContext> context;
    std::size_t pages = 0;
};

Fixture& fixture() {
    static Fixture f = [] {
        Fixture out;
        out.pages = bench::scaled(200, 3);
        out.document = book(out.pages);
        out.context = std::make_unique<compose::LayoutContext>(text_engine::scan_system_fonts());
        return out;
    }();
    return f;
}

void BM_ComposeDocumentFromNothing(benchmark::State& state) {
    Fixture& f = fixture();
    std::size_t stories = 0;
    for (auto _ : state) {
        f.context->stories.clear();
        f.context->variables.clear();
        auto composed = compose::compose_document(*f.context, f.document, compose::CompositionJob{});
        stories = composed.size();
        benchmark::DoNotOptimize(composed);
    }
    state.counters["pages"] = static_cast<double>(f.pages);
    state.counters["stories"] = static_cast<double>(stories);
}
BENCHMARK(BM_ComposeDocumentFromNothing)->Unit(benchmark::kMillisecond);

// Every story comes from the cache and the gathered values are unchanged: one pass.
void BM_ComposeUnchangedDocument(benchmark::State& state) {
    Fixture& f = fixture();
    compose::compose_document(*f.context, f.document, compose::CompositionJob{});
    for (auto _ : state) {
        auto composed = compose::compose_document(*f.context, f.document, compose::CompositionJob{});
        benchmark::DoNotOptimize(composed);
    }
    state.counters["paragraphs_laid"] = static_cast<double>(f.context->paragraphs_this_pass);
}
BENCHMARK(BM_ComposeUnchangedDocument)->Unit(benchmark::kMillisecond);

// The book's text starts in the first page's frame only; autoflow adds the pages it needs.
void BM_AutoflowBook(benchmark::State& state) {
    Fixture& f = fixture();
    model::Document start = f.document;
    start.pages.resize(1);
    model::find_story_mut(start, kBody)->frames.resize(1);
    std::uint64_t added = 0;
    for (auto _ : state) {
        model::Document doc = start;
        compose::LayoutContext context(text_engine::scan_system_fonts());
        const auto result = compose::autoflow(doc, kBody, context, compose::CompositionJob{});
        if (!result) {
            state.SkipWithError(std::string(model::to_string(result.error())).c_str());
            break;
        }
        added = *result;
        benchmark::DoNotOptimize(doc);
    }
    state.counters["pages_added"] = static_cast<double>(added);
}
BENCHMARK(BM_AutoflowBook)->Unit(benchmark::kMillisecond);

}  // namespace
