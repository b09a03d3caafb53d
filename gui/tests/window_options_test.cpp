#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/div.hpp"
#include "gui/tests/harness.hpp"
#include "gui/window_placement.hpp"

namespace gui {
namespace {

TEST(PlaceWindow, CentresOnTheDisplayCutToItsSides) {
    struct Case {
        Size wanted;
        std::optional<Bounds> display;
        std::optional<Point> origin;
        Bounds placed;
    };
    const Case cases[] = {
        {{760, 540}, Bounds{{0, 0}, {1920, 1080}}, std::nullopt, {{580, 270}, {760, 540}}},
        {{760, 540}, Bounds{{1920, 0}, {1280, 800}}, std::nullopt, {{2180, 130}, {760, 540}}},
        // A side longer than the display's takes the display's and stays centred.
        {{760, 540}, Bounds{{0, 0}, {700, 500}}, std::nullopt, {{0, 0}, {700, 500}}},
        {{760, 540}, Bounds{{0, 0}, {1000, 500}}, std::nullopt, {{120, 0}, {760, 500}}},
        // No display: the origin and the full size.
        {{760, 540}, std::nullopt, std::nullopt, {{0, 0}, {760, 540}}},
        {{300, 200}, Bounds{{100, 50}, {1000, 800}}, Point{10, 20}, {{110, 70}, {300, 200}}},
    };
    for (const auto& c : cases) {
        const Bounds placed = place_window(c.wanted, c.display, c.origin);
        EXPECT_EQ(placed.origin, c.placed.origin) << c.wanted.width << "x" << c.wanted.height;
        EXPECT_EQ(placed.size, c.placed.size) << c.wanted.width << "x" << c.wanted.height;
    }
}

struct Blank {
    AnyElement render(Window&, Context<Blank>&) { return div().size_full().into_element(); }
};

TEST(WindowAppearance, ObserversHearTheOpeningAndEachRealChange) {
    AppOptions app_options;
    app_options.text_system = testing::test_text_system();
    App app(app_options);
    std::vector<bool> heard;
    Subscription observer;
    WindowOptions options;
    options.size = {300, 200};
    options.minimum_size = Size{200, 100};
    const WindowId id = app.open_window(options, [&](Window& window, App& app) {
        observer = window.observe_appearance([&](Window& w, App&) {
            heard.push_back(w.dark_appearance());
            return true;
        });
        return AnyView(app.new_entity<Blank>([](Context<Blank>&) { return Blank{}; }));
    });
    app.run_until_idle();
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_EQ(app.window(id)->minimum_size(), (Size{200, 100}));

    app.window(id)->set_dark_appearance(true);
    app.window(id)->set_dark_appearance(true);
    app.run_until_idle();
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));

    observer = Subscription();
    app.window(id)->set_dark_appearance(false);
    app.run_until_idle();
    EXPECT_EQ(heard.size(), 2u);
}

TEST(WindowActivation, ObserversHearEachChangeUntilTheyAnswerFalse) {
    AppOptions app_options;
    app_options.text_system = testing::test_text_system();
    App app(app_options);
    const WindowId id = app.open_window(WindowOptions{}, [](Window&, App& app) {
        return AnyView(app.new_entity<Blank>([](Context<Blank>&) { return Blank{}; }));
    });
    app.run_until_idle();
    std::vector<bool> heard;
    bool wanted = true;
    Subscription observer = app.window(id)->observe_activation([&](Window& w, App&) {
        heard.push_back(w.is_active());
        return wanted;
    });
    app.window(id)->set_active(true);  // no change
    app.window(id)->set_active(false);
    app.run_until_idle();
    app.window(id)->activate();
    app.run_until_idle();
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    wanted = false;
    app.window(id)->set_active(false);
    app.window(id)->set_active(true);
    app.run_until_idle();
    EXPECT_EQ(heard.size(), 3u);
}

TEST(WindowOpener, APlatformOpensTheWindowsAndMayRefuse) {
    AppOptions app_options;
    app_options.text_system = testing::test_text_system();
    App app(app_options);
    auto build = [](Window&, App& app) {
        return AnyView(app.new_entity<Blank>([](Context<Blank>&) { return Blank{}; }));
    };
    const auto headless = app.open_platform_window({}, build);
    ASSERT_TRUE(headless.has_value());
    EXPECT_NE(app.window(*headless), nullptr);

    int asked = 0;
    app.set_window_opener(
        [&](WindowOptions, std::function<AnyView(Window&, App&)>) -> std::optional<WindowId> {
            ++asked;
            return std::nullopt;
        });
    EXPECT_FALSE(app.open_platform_window({}, build).has_value());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(app.windows().size(), 1u);
}

// The titles a window system was given.
struct TitleBackend final : WindowBackend {
    std::vector<std::string> titles;
    void set_title(const std::string& title) override { titles.push_back(title); }
    void set_minimum_size(Size) override {}
    bool is_fullscreen() const override { return false; }
    void set_fullscreen(bool) override {}
    void minimize() override {}
    void toggle_zoom() override {}
    void start_move(std::optional<Point>) override {}
    void set_cursor(CursorStyle) override {}
    void activate() override {}
    void show_frame(Window&) override {}
};

// A view sets the title at every frame; the window system hears it when it is given and when it changes.
TEST(WindowTitle, TheWindowSystemHearsOnlyChanges) {
    std::string title = "one";
    testing::Harness h([&](Window& w, Context<testing::FunctionView>&) {
        w.set_title(title);
        return div().size_full().into_element();
    });
    TitleBackend backend;
    h.window().set_backend(&backend);
    for (const char* next : {"one", "two", "two", "one"}) {
        title = next;
        h.window().refresh();
        h.app.run_until_idle();
        h.window().refresh();
        h.app.run_until_idle();
    }
    EXPECT_EQ(backend.titles, (std::vector<std::string>{"one", "two", "one"}));
    EXPECT_EQ(h.window().title(), "one");
    h.window().set_backend(nullptr);
}

}  // namespace
}  // namespace gui
