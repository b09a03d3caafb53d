#include <gtest/gtest.h>

#include "gui/div.hpp"
#include "gui/window_backend.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "ui/chrome/doc_title.hpp"
#include "ui/chrome/title_bar.hpp"

namespace ui::chrome {
namespace {

using namespace std::chrono_literals;

// The window operations the bar asks for, counted.
struct RecordingBackend final : gui::WindowBackend {
    bool fullscreen = false;
    int moves = 0;
    int zooms = 0;
    void set_title(const std::string&) override {}
    void set_minimum_size(gui::Size) override {}
    bool is_fullscreen() const override { return fullscreen; }
    void set_fullscreen(bool on) override { fullscreen = on; }
    void minimize() override {}
    void toggle_zoom() override { ++zooms; }
    void start_move(std::optional<gui::Point>) override { ++moves; }
    void set_cursor(gui::CursorStyle) override {}
    void activate() override {}
    void show_frame(gui::Window&) override {}
};

struct TitleBarFixture : ::testing::Test {
    RecordingBackend backend;
    bool centre_claims_second_press = false;
    int leading_clicks = 0;
    gui_kit::testing::KitHarness h{
        [this](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
            TitleBar bar;
            bar.leading.push_back(
                gui::div()
                    .id("lead")
                    .w(gui::px(60))
                    .h(gui::px(28))
                    .on_click([this](const gui::ClickEvent&, gui::Window&, gui::App&) { ++leading_clicks; })
                    .into_element());
            bar.leading.push_back(
                DocTitle{"Spring flyer", "Edited", gui::Rgba{0.2f, 0.4f, 0.9f, 1}, 0}.into_element());
            bar.trailing.push_back(
                {gui::div().id("trail").w(gui::px(60)).h(gui::px(28)).cursor_pointer().into_element(),
                 components::menu::MenuItem{"trail-row", "Trail"}});
            bar.center = gui::div()
                             .id("centre")
                             .on_mouse_down(gui::MouseButton::Left,
                                            [this](const gui::MouseDownEvent& e, gui::Window& w, gui::App&) {
                                                if (centre_claims_second_press && e.click_count >= 2)
                                                    w.prevent_default();
                                            })
                             .child_text("Settings")
                             .into_element();
            return gui::div().size_full().flex_col().child(std::move(bar)).into_element();
        },
        {800, 300}};

    void SetUp() override {
        h.window().set_backend(&backend);
        h.redraw();
        h.app.run_until_idle();
    }
    void TearDown() override { h.window().set_backend(nullptr); }
    gui::Point centre_of(const char* id) { return h.bounds(id)->center(); }
    // A point of the bar no element takes: between the leading group and the centre.
    gui::Point empty_point() {
        const gui::Bounds leading = *h.bounds("title-bar-leading");
        return {leading.right() + 20, 24};
    }
    // Forgets earlier clicks, so the next press counts as a first.
    void pause() { h.clock->advance(2s); }
};

TEST_F(TitleBarFixture, TheBarLeavesRoomForTheWindowButtonsOutsideFullScreen) {
    EXPECT_EQ(h.bounds("title-bar")->size, (gui::Size{800, 48}));
    EXPECT_EQ(h.bounds("title-bar-drag")->size.height, 47);  // above the bottom border
    EXPECT_EQ(h.bounds("title-bar-leading")->left(), 86);
    EXPECT_LE(h.bounds("title-bar-trailing-group")->right(), 790);
    EXPECT_LT(empty_point().x, h.bounds("centre")->left());
    // The document title: the badge, the fitted name and the status.
    const gui::Bounds name = *h.bounds("doc-title");
    EXPECT_LE(name.size.width, 260);
    EXPECT_EQ(h.bounds("lead")->right() + 4 + 4 + 18 + 8, name.left());

    backend.fullscreen = true;
    h.redraw();
    EXPECT_EQ(h.bounds("title-bar-leading")->left(), 8);
}

TEST_F(TitleBarFixture, PointerSequences) {
    enum class Kind { Down, Move, Up, StartDrag };
    struct Step {
        Kind kind;
        const char* at;  // an element id, or "empty"
        gui::Point offset = {};
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int moves;
        bool drag_left = false;
    };
    const Case cases[] = {
        {"2.9 px stays armed", {{Kind::Down, "empty"}, {Kind::Move, "empty", {2.9f, 0}}}, 0},
        {"3 px moves once and disarms",
         {{Kind::Down, "empty"},
          {Kind::Move, "empty", {2.9f, 0}},
          {Kind::Move, "empty", {0, 3}},
          {Kind::Move, "empty", {20, 20}}},
         1},
        {"the move ends an application drag",
         {{Kind::Down, "empty"}, {Kind::StartDrag, "empty"}, {Kind::Move, "empty", {5, 0}}},
         1,
         true},
        {"released before moving",
         {{Kind::Down, "empty"}, {Kind::Up, "empty"}, {Kind::Move, "empty", {9, 0}}},
         0},
        {"a press in the leading group", {{Kind::Down, "lead"}, {Kind::Move, "lead", {9, 0}}}, 0},
        {"a press on a trailing item", {{Kind::Down, "trail"}, {Kind::Move, "trail", {9, 0}}}, 0},
        {"a press on the centre text", {{Kind::Down, "centre"}, {Kind::Move, "centre", {5, 0}}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend.moves = 0;
        pause();
        for (const Step& step : c.steps) {
            const gui::Point at =
                (std::string_view(step.at) == "empty" ? empty_point() : centre_of(step.at)) + step.offset;
            switch (step.kind) {
                case Kind::Down:
                    h.input().mouse_down(at);
                    break;
                case Kind::Move:
                    h.input().move_to(at);
                    break;
                case Kind::Up:
                    h.input().mouse_up(at);
                    break;
                case Kind::StartDrag:
                    h.window().start_drag(
                        gui::ActiveDrag{typeid(int), std::make_shared<const int>(1), nullptr, at, {}});
                    break;
            }
        }
        EXPECT_EQ(backend.moves, c.moves);
        if (c.drag_left) {
            EXPECT_FALSE(h.window().active_drag().has_value());
        }
        h.input().mouse_up(empty_point());
        h.window().cancel_drag();
    }
}

TEST_F(TitleBarFixture, ADoubleClickOnAnEmptyPartZoomsOnce) {
    const auto clicks = [&](gui::Point at, int count) {
        pause();
        backend.zooms = 0;
        for (int i = 0; i < count; ++i) h.input().click_at(at);
        return backend.zooms;
    };
    EXPECT_EQ(clicks(empty_point(), 2), 1);
    EXPECT_EQ(clicks(empty_point(), 3), 1);  // the third click of a triple click does nothing
    EXPECT_EQ(clicks(centre_of("centre"), 2), 1);
    EXPECT_EQ(clicks(centre_of("lead"), 2), 0);
    EXPECT_EQ(leading_clicks, 2);
    centre_claims_second_press = true;
    EXPECT_EQ(clicks(centre_of("centre"), 2), 0);
    // The bar takes no keyboard focus: Enter and Space never reach it.
    backend.zooms = 0;
    h.input().press("enter");
    h.input().press("space");
    EXPECT_EQ(backend.zooms, 0);
}

}  // namespace
}  // namespace ui::chrome
