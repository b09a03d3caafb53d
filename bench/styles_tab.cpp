// One frame of the inspector's Styles tab (built, laid out and painted) for a document of 100
// paragraph styles over 10,000 paragraphs: every paragraph row counts its uses afresh.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_main.hpp"
#include "doc_format/document_state.hpp"
#include "gui/headless.hpp"
#include "gui_kit/root.hpp"
#include "layout/model/default_document.hpp"
#include "layout/model/text_edit.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/inspector/inspector.hpp"
#include "quirel_app/editor/tabs.hpp"

namespace {

namespace editor = quirel_app::editor;
namespace model = layout::model;

doc_format::DocumentState styled_document() {
    model::Document d = model::default_styles(model::Setup{});
    const std::size_t styles = bench::scaled(100, 2);
    const std::size_t paragraphs = bench::scaled(10000, 20);
    auto& list = d.styles.sheet.paragraph_styles;
    for (std::size_t i = 0; i < styles; ++i) {
        model::ParagraphStyle style;
        style.id = "style-" + std::to_string(i);
        style.name = "Style " + std::to_string(i);
        style.props.character.size = static_cast<float>(8 + i % 20);
        list.push_back(std::move(style));
    }
    model::Story story;
    story.id = 1;
    for (std::size_t i = 0; i < paragraphs; ++i)
        story.blocks.push_back(
            model::new_paragraph("style-" + std::to_string(i % styles), "A paragraph of text."));
    d.stories.push_back(base::Cow<model::Story>(std::move(story)));
    d.next_id = 10;
    return doc_format::document_from_layout(std::move(d));
}

struct StylesView {
    gui::Entity<editor::Editor> editor;
    gui::AnyElement render(gui::Window& window, gui::Context<StylesView>& cx) {
        if (!editor) return gui::div().into_element();
        return editor.update(cx.app(), [&](editor::Editor& e, editor::EditorContext& ecx) {
            return editor::inspector_styles(e, window, ecx);
        });
    }
};

void styles_tab_frame(benchmark::State& state) {
    gui::AppOptions options;
    options.clock = std::make_shared<gui::FakeClock>();
    options.text_system = gui::headless::pinned_text_system(FOLVANE_SOURCE_DIR "/gui/tests/fonts.conf");
    gui::App app(options);
    gui_kit::init(app);
    auto view = app.new_entity<StylesView>([](gui::Context<StylesView>&) { return StylesView{}; });
    gui::WindowOptions window_options;
    window_options.size = {300, 880};
    const gui::WindowId id =
        app.open_window(window_options, [&](gui::Window&, gui::App&) { return gui::AnyView(view); });
    auto made = editor::new_editor(app, id, {{}, {}, std::make_shared<editor::EditorServices>(), nullptr});
    made.update(app, [&](editor::Editor& e, editor::EditorContext& cx) {
        open_new_document(e, styled_document(), std::nullopt, editor::no_sample, *app.window(id), cx);
    });
    view.update(app, [&](StylesView& v, gui::Context<StylesView>&) { v.editor = made; });
    app.run_until_idle();
    gui::Window& window = *app.window(id);
    for (auto _ : state) {
        window.refresh();
        app.draw_windows();
        benchmark::DoNotOptimize(window.surface());
    }
    state.counters["styles"] = static_cast<double>(bench::scaled(100, 2));
    state.counters["paragraphs"] = static_cast<double>(bench::scaled(10000, 20));
}
BENCHMARK(styles_tab_frame)->Unit(benchmark::kMillisecond);

}  // namespace
