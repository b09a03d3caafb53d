// One frame of the editor window (build, layout and paint) for a document of 500 pages at 1400 × 880,
// its tiles already rendered.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_main.hpp"
#include "gui/view.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "layout/model/default_document.hpp"
#include "layout/model/text_edit.hpp"
#include "quirel_app/editor/canvas/refresh.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "quirel_app/editor/window/window_services.hpp"
#include "shell/app_info.hpp"

namespace {

namespace model = layout::model;
using namespace quirel_app::editor;

doc_format::DocumentState pages_document(std::size_t pages) {
    model::Document doc = model::default_styles(model::Setup{});
    doc.setup.facing = true;
    doc.pages.resize(pages);
    model::Id id = 1000;
    for (std::size_t p = 0; p < pages; ++p) {
        model::Story story;
        story.id = id++;
        story.blocks = {
            model::new_paragraph(std::nullopt, "A page of the long document, with a line of text.")};
        model::Item item;
        item.id = id++;
        model::TextFrame frame;
        frame.story = story.id;
        item.kind = frame;
        item.bounds = {40, 40, 400, 200};
        story.frames = {item.id};
        doc.stories.push_back(base::Cow<model::Story>(std::move(story)));
        doc.pages.make_mut(p).items = model::ItemList(std::vector{std::move(item)});
    }
    doc.next_id = id;
    return doc_format::document_from_layout(std::move(doc));
}

void BM_WorkspaceFrame(benchmark::State& state) {
    shell::set_app(shell::folvane_app_info());
    gui::Entity<Editor> editor;
    gui_kit::testing::KitHarness h(
        [&](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
            return editor ? gui::AnyView(editor).into_element() : gui::div().into_element();
        },
        {1400, 880});
    auto services = std::make_shared<EditorServices>();
    canvas_edit::fill_canvas_services(*services);
    window::fill_window_services(*services);
    editor = new_editor(h.app, h.window_id, {{}, {}, services, nullptr});
    editor.update(h.app, [&](Editor& e, EditorContext& cx) {
        open_new_document(e, pages_document(bench::scaled(500, 4)), "Pages", no_sample,
                          *h.app.window(h.window_id), cx);
    });
    // The first frames lay the canvas out, fit the page and render its tiles.
    for (int i = 0; i < 4; ++i) h.redraw();
    for (auto _ : state) h.redraw();
}
BENCHMARK(BM_WorkspaceFrame)->Unit(benchmark::kMillisecond);

}  // namespace
