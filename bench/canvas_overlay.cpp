// One frame of the canvas overlay: built from the editor's state and painted, for a document of 200
// facing pages with 1000 text frames, hidden characters and live spelling on, one spread in view.
#include <benchmark/benchmark.h>

#include <set>
#include <string>

#include "bench/bench_main.hpp"
#include "bench/editor_session.hpp"
#include "canvas/overlay_painter.hpp"
#include "layout/model/default_document.hpp"
#include "layout/model/text_edit.hpp"
#include "quirel_app/editor/canvas/overlay/overlay_model.hpp"
#include "quirel_app/editor/spelling/editor_spelling.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "shell/spell_checker.hpp"

namespace {

namespace model = layout::model;
using namespace quirel_app::editor;

// Every word is right but one, so the marks do not depend on the installed dictionaries.
struct OneWordChecker final : shell::SpellChecker {
    bool check_word(std::string_view word, std::string_view) override { return word != "wrold"; }
    std::vector<std::string> word_guesses(std::string_view, std::string_view) override { return {"world"}; }
    void learn_word(std::string_view) override {}
    void ignore_word(std::string_view) override {}
    std::vector<std::string> spelling_languages() override { return {"en"}; }
};

doc_format::DocumentState long_document(std::size_t pages, std::size_t frames) {
    model::Document doc = model::default_styles(model::Setup{});
    doc.setup.facing = true;
    doc.pages.resize(pages);
    model::Id id = 1000;
    const std::size_t per_page = (frames + pages - 1) / pages;
    std::size_t made = 0;
    for (std::size_t p = 0; p < pages; ++p) {
        std::vector<model::Item> items;
        for (std::size_t i = 0; i < per_page && made < frames; ++i, ++made) {
            model::Story story;
            story.id = id++;
            story.blocks = {model::new_paragraph(std::nullopt,
                                                 "The quick brown fox jumps over the lazy dog,\t"
                                                 "wrold without end. Another line of text."),
                            model::new_paragraph(std::nullopt, "A second paragraph follows it.")};
            model::Item item;
            item.id = id++;
            model::TextFrame frame;
            frame.story = story.id;
            item.kind = frame;
            const double y = 40.0 + 150.0 * static_cast<double>(i);
            item.bounds = {40, y, 400, y + 120};
            story.frames = {item.id};
            doc.stories.push_back(base::Cow<model::Story>(std::move(story)));
            items.push_back(std::move(item));
        }
        doc.pages.make_mut(p).items = model::ItemList(std::move(items));
    }
    doc.next_id = id;
    return doc_format::document_from_layout(std::move(doc));
}

void BM_CanvasOverlayFrame(benchmark::State& state) {
    bench::EditorSession s;
    const std::size_t pages = bench::scaled(200, 2);
    const std::size_t frames = bench::scaled(1000, 10);
    canvas::Viewport viewport;
    viewport.view_width = 1400;
    viewport.view_height = 880;
    s.run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        open_new_document(e, long_document(pages, frames), "Pages", no_sample, w, cx);
        spelling::spelling_service(e).checker = std::make_shared<OneWordChecker>();
        e.check_spelling = true;
        const StepLayout& layout = current_layout(*e.current());
        // The spread in the middle of the document fills the view.
        const auto& page = layout.placements[layout.placements.size() / 2];
        viewport.zoom = 1.0;
        viewport.pan_x = 700 - page.x;
        viewport.pan_y = 40 - page.y;
    });
    s.app.run_until_idle();  // one frame, so the window has its masks
    const canvas_edit::OverlayDisplay display{true, true, true, true, true, true, true};
    gui::Window& window = *s.app.window(s.window);
    std::size_t marks = 0;
    for (auto _ : state) {
        window.scene().clear();
        s.run([&](Editor& e, gui::Window& w, EditorContext&) {
            const canvas::CanvasOverlay overlay = canvas_edit::build_overlay(e, display, viewport.zoom);
            canvas::paint_canvas_overlay(overlay, 0, 0, viewport, w, s.app);
            marks = overlay.hidden_characters.size() + overlay.spelling_marks.size();
        });
        benchmark::DoNotOptimize(window.scene().primitives.data());
    }
    state.counters["marks"] = static_cast<double>(marks);
    state.counters["primitives"] = static_cast<double>(window.scene().primitives.size());
}
BENCHMARK(BM_CanvasOverlayFrame)->Unit(benchmark::kMillisecond);

}  // namespace
