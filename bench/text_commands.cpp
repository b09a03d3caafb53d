// The text commands that walk a whole document or much text: the cross-reference targets of 10,000
// headings and 2,000 anchors; Generate Index with 2,000 terms in the 1,100-page novel (the index
// rewritten in place, the layout composed beforehand); 3,000 glyphs turned into shapes; and 5,000 lines of
// ten cells turned into a table, each table undone outside the timing.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_main.hpp"
#include "bench/editor_session.hpp"
#include "bench/novel_document.hpp"
#include "layout/model/default_document.hpp"
#include "layout/model/text_edit.hpp"
#include "layout/scene/text_frame_scene.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/handlers/text_outlines.hpp"
#include "quirel_app/editor/handlers/text_sheets.hpp"
#include "quirel_app/editor/history_stepping.hpp"
#include "quirel_app/editor/tabs.hpp"

namespace {

using namespace quirel_app::editor;
namespace model = layout::model;

model::Item text_frame(model::Id id, model::Id story, model::Rect bounds) {
    model::Item frame;
    frame.id = id;
    frame.kind = model::TextFrame{story, 1, 12.0, model::VerticalAlign::Top, false, false, std::nullopt};
    frame.bounds = bounds;
    return frame;
}

// One page holding frame 10 of story 1 with the blocks.
model::Document one_frame(model::BlockList blocks, model::Rect bounds) {
    model::Document d = model::default_styles(model::Setup{});
    d.pages.resize(1);
    d.pages.make_mut(0).items = model::ItemList(std::vector<model::Item>{text_frame(10, 1, bounds)});
    model::Story story;
    story.id = 1;
    story.blocks = std::move(blocks);
    story.frames = {10};
    d.stories.emplace_back(std::move(story));
    d.next_id = 100;
    return d;
}

void BM_CrossReferenceTargets(benchmark::State& state) {
    model::Document d = model::default_styles(model::Setup{});
    model::Story story;
    story.id = 1;
    const std::size_t headings = bench::scaled(10000);
    const std::size_t anchors = bench::scaled(2000);
    for (std::size_t i = 0; i < headings; ++i) {
        model::Para para = model::new_paragraph(i % 3 ? "h1" : "h2", "Heading number " + std::to_string(i));
        if (i < anchors) {
            model::Run anchor;
            anchor.special = model::Anchor{"anchor " + std::to_string(i)};
            para.runs.push_back(anchor);
        }
        story.blocks.push_back(std::move(para));
        story.blocks.push_back(model::new_paragraph("body", "Body text between the headings."));
    }
    d.stories.emplace_back(std::move(story));
    for (auto _ : state) benchmark::DoNotOptimize(refs::cross_ref_targets(d));
}
BENCHMARK(BM_CrossReferenceTargets)->Unit(benchmark::kMillisecond);

struct IndexSession : bench::EditorSession {
    IndexSession() {
        model::Document novel = bench::novel_document(bench::scaled(1100, 3));
        model::Story& story = novel.stories.make_mut(0).make_mut();
        const std::size_t terms = bench::scaled(2000);
        for (std::size_t i = 0; i < terms; ++i) {
            auto& para = std::get<model::Para>(story.blocks.make_mut(i * story.blocks.size() / terms));
            model::Run term;
            term.special = model::IndexTerm{"term " + std::to_string(i)};
            para.runs.push_back(term);
        }
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            open_new_document(e, doc_format::document_from_layout(std::move(novel)), "Novel", no_sample, w,
                              cx);
            on_generate_index(e, {}, w, cx);
        });
        read_layout();
    }
};

void BM_GenerateIndex(benchmark::State& state) {
    static IndexSession s;
    for (auto _ : state)
        s.run([](Editor& e, gui::Window& w, EditorContext& cx) { on_generate_index(e, {}, w, cx); });
}
BENCHMARK(BM_GenerateIndex)->Unit(benchmark::kMillisecond);

void BM_CreateOutlines(benchmark::State& state) {
    static bench::EditorSession s;
    static std::vector<layout::scene::SceneNode> nodes;
    static model::Document document;
    if (nodes.empty()) {
        model::BlockList blocks;
        const std::size_t lines = bench::scaled(60);
        for (std::size_t i = 0; i < lines; ++i)
            blocks.push_back(
                model::new_paragraph("body", "Fifty glyphs in a line of text to turn into shapes"));
        document = one_frame(std::move(blocks), {0, 0, 500, 2000});
        s.run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            open_new_document(e, doc_format::document_from_layout(document), "Outlines", no_sample, w, cx);
            const StepLayout& laid = current_layout(*e.current());
            nodes = layout::scene::text_to_outlines(*laid.document, *laid.composition, 10);
        });
    }
    const model::Item frame = document.pages[0].items->front();
    for (auto _ : state) {
        model::Document copy = document;
        benchmark::DoNotOptimize(frame_outlines(copy, frame, nodes));
    }
}
BENCHMARK(BM_CreateOutlines)->Unit(benchmark::kMillisecond);

void BM_TextToTable(benchmark::State& state) {
    static bench::EditorSession s;
    static bool opened = false;
    if (!opened) {
        model::BlockList blocks;
        for (std::size_t i = 0; i < bench::scaled(5000); ++i)
            blocks.push_back(model::new_paragraph(std::nullopt, "a,b,c,d,e,f,g,h,i," + std::to_string(i)));
        s.run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            open_new_document(
                e, doc_format::document_from_layout(one_frame(std::move(blocks), {0, 0, 500, 700})), "Table",
                no_sample, w, cx);
            set_selection(e, {10}, cx);
        });
        opened = true;
    }
    for (auto _ : state) {
        s.run([](Editor& e, gui::Window& w, EditorContext& cx) { on_text_to_table(e, {}, w, cx); });
        state.PauseTiming();
        s.run([](Editor& e, gui::Window& w, EditorContext& cx) {
            step_history(e, true, w, cx);
            set_selection(e, {10}, cx);
        });
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TextToTable)->Unit(benchmark::kMillisecond);

}  // namespace
