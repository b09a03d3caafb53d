// The print check over a large composed document: a cold check after a change, and the cached list the
// status bar asks for on every frame.
#include <benchmark/benchmark.h>

#include "bench/bench_main.hpp"
#include "bench/editor_session.hpp"
#include "layout/model/default_document.hpp"
#include "layout/model/text_edit.hpp"
#include "quirel_app/editor/print_check/print_check.hpp"
#include "quirel_app/editor/tabs.hpp"

namespace {

using namespace layout::model;
using quirel_app::editor::Editor;
using quirel_app::editor::EditorContext;

// Per page: ten paragraphs of ten runs in one story, a text frame, four shapes and a picture; at full
// scale 1000 pages, 100,000 runs, 5,000 frames and 1,000 pictures.
Document generated_document(std::size_t pages) {
    Document d = default_styles(Setup{});
    d.pages.resize(pages);
    PictureAsset asset;
    asset.id = 1;
    asset.width = 800;
    asset.height = 600;
    asset.data = PictureBytes(std::vector<std::uint8_t>(16, 1));
    d.assets.push_back(asset);
    Id next = 10;
    for (std::size_t p = 0; p < pages; ++p) {
        std::vector<Item> items;
        Item text;
        text.id = next++;
        text.bounds = {36, 36, 300, 800};
        Story story;
        story.id = next++;
        TextFrame frame_of_text;
        frame_of_text.story = story.id;
        text.kind = frame_of_text;
        story.frames = {text.id};
        for (int para = 0; para < 10; ++para) {
            Para paragraph = new_paragraph(std::nullopt, "");
            paragraph.runs.clear();
            for (int run = 0; run < 10; ++run) {
                Run r;
                r.text = "word and word ";
                if (run % 3 == 0) r.props->size = 14.0f;
                paragraph.runs.push_back(std::move(r));
            }
            story.blocks.push_back(std::move(paragraph));
        }
        d.stories.push_back(base::Cow<Story>(std::move(story)));
        items.push_back(std::move(text));
        for (int s = 0; s < 4; ++s) {
            Item shape;
            shape.id = next++;
            shape.kind = Shape{Rectangle{}};
            shape.bounds = {320.0 + s * 10, 40.0 + s * 100, 500.0, 120.0 + s * 100};
            shape.appearance.fill = Solid{Color{Process{Cmyk{0.2f, 0.3f, 0.4f, 0.5f}}}, 1.0f};
            items.push_back(std::move(shape));
        }
        Item picture;
        picture.id = next++;
        picture.bounds = {320, 500, 560, 680};
        ImageFrame frame;
        frame.asset = 1;
        frame.fit = ImageFit::FillProportionally;
        picture.kind = frame;
        items.push_back(std::move(picture));
        d.pages.make_mut(p).items = ItemList(std::move(items));
    }
    d.next_id = next;
    return d;
}

struct Session {
    bench::EditorSession session;
    Session() {
        session.run([](Editor& e, gui::Window& w, EditorContext& cx) {
            quirel_app::editor::open_new_document(
                e, doc_format::document_from_layout(generated_document(bench::scaled(1000))), std::nullopt,
                quirel_app::editor::no_sample, w, cx);
        });
        session.read_layout();
    }
};

Session& shared_session() {
    static Session session;
    return session;
}

void BM_PrintCheckCold(benchmark::State& state) {
    Session& s = shared_session();
    for (auto _ : state) {
        s.session.run([](Editor& e, gui::Window&, EditorContext& cx) {
            e.current()->print_check.findings.reset();
            e.current()->print_check.memo.reset();
            benchmark::DoNotOptimize(quirel_app::editor::print_check::print_check_findings(e, cx.app()));
        });
    }
}
BENCHMARK(BM_PrintCheckCold)->Unit(benchmark::kMillisecond);

// A check after a change to one paragraph, with a memo of the state before it: what a keystroke costs.
void BM_PrintCheckAfterAnEdit(benchmark::State& state) {
    Document d = generated_document(bench::scaled(1000));
    const quirel_app::editor::print_check::FontKnown known = [](std::string_view) { return true; };
    quirel_app::editor::print_check::PrintCheckMemo memo;
    benchmark::DoNotOptimize(quirel_app::editor::print_check::check_document(d, {}, known, 300.0, memo));
    const std::size_t story = d.stories.size() / 2;
    for (auto _ : state) {
        std::get<Para>(d.stories.make_mut(story).make_mut().blocks.make_mut(0)).runs.front().text += "x";
        benchmark::DoNotOptimize(quirel_app::editor::print_check::check_document(d, {}, known, 300.0, memo));
    }
}
BENCHMARK(BM_PrintCheckAfterAnEdit)->Unit(benchmark::kMillisecond);

void BM_PrintCheckCached(benchmark::State& state) {
    Session& s = shared_session();
    s.session.run([&](Editor& e, gui::Window&, EditorContext& cx) {
        quirel_app::editor::print_check::print_check_findings(e, cx.app());
        for (auto _ : state)
            benchmark::DoNotOptimize(quirel_app::editor::print_check::print_check_findings(e, cx.app()));
    });
}
BENCHMARK(BM_PrintCheckCached)->Unit(benchmark::kNanosecond);

}  // namespace
