// The widget library in a 1400x880 window: a frame of fitted labels, icon buttons and a toast, a
// frame of the window controls, a frame of the window chrome (title bar, tool rail, layer list and
// a running tour), and the first render of the brand logo at a new size.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/bench_main.hpp"
#include "gui/app.hpp"
#include "gui/div.hpp"
#include "gui/headless.hpp"
#include "gui/text_system.hpp"
#include "gui/window.hpp"
#include "gui_kit/icons.hpp"
#include "gui_kit/root.hpp"
#include "gui_kit/style.hpp"
#include "ui/appearance.hpp"
#include "ui/chrome/doc_title.hpp"
#include "ui/chrome/title_bar.hpp"
#include "ui/components/button.hpp"
#include "ui/components/layers.hpp"
#include "ui/components/overflow.hpp"
#include "ui/components/panel_tabs.hpp"
#include "ui/components/tabs.hpp"
#include "ui/components/tool_rail.hpp"
#include "ui/components/tour.hpp"
#include "ui/fit/fit_label.hpp"
#include "ui/logo/brand_logo.hpp"
#include "ui/toast.hpp"
#include "ui/widgets/icon_button.hpp"

namespace {

using namespace gui;

std::shared_ptr<TextSystem> bench_fonts() {
    static auto system = headless::pinned_text_system(FOLVANE_SOURCE_DIR "/gui/tests/fonts.conf");
    return system;
}

struct Board {
    std::size_t labels;
    std::size_t buttons;
    AnyElement render(Window&, Context<Board>&) {
        auto grid = div().flex_row().flex_wrap().gap(px(4)).p(px(8)).text_size(px(13));
        for (std::size_t i = 0; i < labels; ++i) {
            // Every third label is too narrow for its caption and is cut.
            const float width = i % 3 ? 120.0f : 48.0f;
            std::move(grid).child(ui::fit::FitLabel{std::nullopt, static_cast<std::int64_t>(i),
                                                    "Caption number " + std::to_string(i),
                                                    div().w(px(width))});
        }
        auto tools = div().flex_row().flex_wrap().gap(px(2)).p(px(8));
        for (std::size_t i = 0; i < buttons; ++i) {
            ui::widgets::IconButton button{gui_kit::icon(i % 2 ? "icons/x.svg" : "icons/circle-alert.svg"),
                                           "button-" + std::to_string(i), "Close"};
            button.selected = i % 5 == 0;
            button.disabled = i % 7 == 0;
            std::move(tools).child(std::move(button));
        }
        return div().size_full().flex_col().child(std::move(tools)).child(std::move(grid)).into_element();
    }
};

struct Harness {
    App app;
    WindowId id = 0;
    explicit Harness(std::function<AnyView(Window&, App&)> build) : app(options()) {
        gui_kit::init(app);
        ui::install_theme(app);
        WindowOptions window_options;
        window_options.size = {1400, 880};
        id = gui_kit::open_window(app, window_options, std::move(build));
        app.run_until_idle();
        app.run_until_idle();
    }
    static AppOptions options() {
        AppOptions o;
        o.clock = std::make_shared<FakeClock>();
        o.text_system = bench_fonts();
        o.assets = std::make_shared<gui_kit::KitAssets>();
        return o;
    }
    Window& window() { return *app.window(id); }
};

void BM_widget_frame(benchmark::State& state) {
    const std::size_t labels = bench::scaled(200, 2), buttons = bench::scaled(40, 1);
    std::optional<Entity<Board>> board;
    Harness h([&](Window&, App& app) {
        board = app.new_entity<Board>([&](Context<Board>&) { return Board{labels, buttons}; });
        return AnyView(*board);
    });
    ui::install_toast_layer(h.app);
    ui::show_toast(ui::Toast{"The file could not be saved: the disk is full", std::nullopt, true}, h.app);
    h.app.run_until_idle();
    // Past its entrance, so the toast is drawn as it stays on screen rather than still transparent.
    static_cast<FakeClock&>(h.app.clock()).advance(std::chrono::seconds(1));
    h.app.run_until_idle();
    for (auto _ : state) {
        h.window().refresh();
        h.app.draw_windows();
        benchmark::DoNotOptimize(h.window().surface());
    }
    state.counters["labels"] = static_cast<double>(labels);
    state.counters["buttons"] = static_cast<double>(buttons);
}
BENCHMARK(BM_widget_frame)->Unit(benchmark::kMillisecond);

// The controls a window is built from: a tab strip, panel tabs, an overflow row and buttons.
struct Controls {
    std::size_t tabs, panel_tabs, row_items, buttons;
    AnyElement render(Window&, Context<Controls>&) {
        using namespace ui::components;
        tabs::TabStrip strip{{}, "doc-tabs", 0};
        for (std::size_t i = 0; i < this->tabs; ++i)
            strip.tabs.push_back({"doc-" + std::to_string(i), "Document " + std::to_string(i), i % 3 == 0});
        tabs::PanelTabs panel{{}, {}, "inspector-tabs", 1};
        for (std::size_t i = 0; i < panel_tabs; ++i) panel.labels.push_back("Tab " + std::to_string(i));
        overflow::OverflowRow row{{}, "context-controls"};
        for (std::size_t i = 0; i < row_items; ++i) {
            row.items.push_back({div().w(px(60)).h(px(24)).bg(rgb(0xdddddd)).into_element(),
                                 menu::MenuItem{"item-" + std::to_string(i), "Item " + std::to_string(i)}});
        }
        auto grid = div().flex_row().flex_wrap().gap(px(4)).p(px(8));
        for (std::size_t i = 0; i < buttons; ++i) {
            button::Button b{"button-" + std::to_string(i), "Button " + std::to_string(i)};
            b.variant = static_cast<button::ButtonVariant>(i % 4);
            b.size = static_cast<button::ButtonSize>(i % 3);
            std::move(grid).child(std::move(b));
        }
        return div()
            .size_full()
            .flex_col()
            .child(std::move(strip))
            .child(div().w(px(320)).child(std::move(panel)))
            .child(div().h(px(40)).flex_row().child(std::move(row)))
            .child(std::move(grid))
            .into_element();
    }
};

void BM_controls_frame(benchmark::State& state) {
    const Controls controls{bench::scaled(20, 2), bench::scaled(8, 2), bench::scaled(30, 2),
                            bench::scaled(50, 2)};
    Harness h([&](Window&, App& app) {
        return AnyView(app.new_entity<Controls>([&](Context<Controls>&) { return controls; }));
    });
    for (auto _ : state) {
        h.window().refresh();
        h.app.draw_windows();
        benchmark::DoNotOptimize(h.window().surface());
    }
    state.counters["buttons"] = static_cast<double>(controls.buttons);
}
BENCHMARK(BM_controls_frame)->Unit(benchmark::kMillisecond);

// An editor window's chrome: the title bar, a rail of tool groups, a long layer list and a tour
// pointing at a rail button.
struct Chrome {
    std::size_t groups, rows;
    Entity<ui::components::tour::Tour> tour;
    AnyElement render(Window&, Context<Chrome>&) {
        using namespace ui::components;
        const auto icon = gui_kit::icon_index("icons/x.svg").value_or(0);
        ui::chrome::TitleBar bar;
        bar.leading.push_back(
            ui::chrome::DocTitle{"Spring catalogue", "Edited", Rgba{0.55f, 0.35f, 0.85f, 1}, icon}
                .into_element());
        for (int i = 0; i < 6; ++i) {
            bar.trailing.push_back(
                {div().w(px(28)).h(px(28)).bg(rgb(0xdddddd)).into_element(),
                 menu::MenuItem{"command-" + std::to_string(i), "Command " + std::to_string(i)}});
        }
        tool_rail::ToolRail rail{{}, {}, "rail", "tool-0"};
        for (std::size_t i = 0; i < groups; ++i) {
            const std::string id = "tool-" + std::to_string(i);
            tool_rail::RailTool tool{
                id, "Tool " + std::to_string(i), "What the tool does", "V", std::nullopt, icon};
            if (i % 3 == 0)
                tool.alternates.push_back(
                    {id + "-b", "Other tool", "Another", std::nullopt, std::nullopt, icon});
            rail.entries.emplace_back(std::move(tool));
            if (i % 4 == 3) rail.entries.emplace_back(tool_rail::Separator{});
        }
        layers::LayerList list{{}, "layers", "3"};
        for (std::size_t i = 0; i < rows; ++i) {
            layers::LayerRow row{std::to_string(i), "Layer " + std::to_string(i), i % 3};
            row.visible = i % 5 != 0;
            row.has_effects = i % 7 == 0;
            list.rows.push_back(std::move(row));
        }
        auto noop = std::make_shared<const layers::OnKey>([](const std::string&, Window&, App&) {});
        list.on_select = list.on_toggle_visible = list.on_toggle_lock = noop;
        return div()
            .size_full()
            .flex_col()
            .child(std::move(bar))
            .child(div()
                       .grow(1)
                       .min_h(px(0))
                       .flex_row()
                       .child(std::move(rail))
                       .child(div().w(px(320)).h(percent(100)).overflow_hidden().child(std::move(list))))
            .child(AnyView(tour).into_element())
            .into_element();
    }
};

void BM_chrome_frame(benchmark::State& state) {
    const std::size_t groups = bench::scaled(12, 2), rows = bench::scaled(500, 5);
    std::optional<Entity<ui::components::tour::Tour>> tour;
    Harness h([&](Window&, App& app) {
        tour = app.new_entity<ui::components::tour::Tour>(
            [&](Context<ui::components::tour::Tour>&) { return ui::components::tour::Tour(app); });
        return AnyView(app.new_entity<Chrome>([&](Context<Chrome>&) { return Chrome{groups, rows, *tour}; }));
    });
    tour->update(h.app, [&](ui::components::tour::Tour& t, Context<ui::components::tour::Tour>& cx) {
        ui::components::tour::start_tour(t, {{"tool: tool-1", "Tools", "Pick a tool here."}}, h.window(), cx);
    });
    h.app.run_until_idle();
    h.app.run_until_idle();
    if (!h.window().frame_record().find("coach")) state.SkipWithError("the tour shows no coach card");
    for (auto _ : state) {
        h.window().refresh();
        h.app.draw_windows();
        benchmark::DoNotOptimize(h.window().surface());
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["groups"] = static_cast<double>(groups);
}
BENCHMARK(BM_chrome_frame)->Unit(benchmark::kMillisecond);

struct Logo {
    float size = 40;
    AnyElement render(Window&, Context<Logo>&) { return ui::logo::BrandLogo{size}.into_element(); }
};

// One window for every size, so the master is rendered once.
struct LogoHarness {
    std::optional<Entity<Logo>> logo;
    Harness h{[this](Window&, App& app) {
        logo = app.new_entity<Logo>([](Context<Logo>&) { return Logo{}; });
        return AnyView(*logo);
    }};
};

// A size never drawn before is resampled from the master, which the first frame made.
void BM_first_logo_render(benchmark::State& state) {
    static LogoHarness harness;
    Harness& h = harness.h;
    const auto size = static_cast<float>(state.range(0));
    harness.logo->update(h.app, [&](Logo& logo, Context<Logo>&) { logo.size = size; });
    const std::uint32_t pixels = ui::logo::logo_pixel_size(size, 1);
    for (auto _ : state) {
        h.app.global<ui::logo::BrandLogoCache>().images.erase(pixels);
        h.window().refresh();
        h.app.draw_windows();
        benchmark::DoNotOptimize(h.window().surface());
    }
}
BENCHMARK(BM_first_logo_render)->Arg(40)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);

}  // namespace
