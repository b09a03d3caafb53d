#include <gtest/gtest.h>

#include <fmt/format.h>

#include "gui/div.hpp"
#include "gui_kit/actions.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "ui/appearance.hpp"
#include "ui/components/layers.hpp"
#include "ui/tests/reference_image.hpp"

namespace ui::components::layers {
namespace {

using namespace std::chrono_literals;

TEST(LayerList, ArrowKeysAndCommittedNames) {
    const std::vector<LayerRow> rows{{"a", "A"}, {"b", "B"}, {"c", "C"}};
    struct Case {
        const char* key;
        std::optional<std::string> selected;
        std::optional<std::size_t> next;
    };
    const Case cases[] = {
        {"down", "a", 1},        {"up", "b", 0},      {"down", "c", std::nullopt}, {"up", "a", std::nullopt},
        {"up", std::nullopt, 0}, {"down", "gone", 0}, {"left", "b", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(select_by_arrow_key(c.key, rows, c.selected), c.next) << c.key;
    EXPECT_EQ(select_by_arrow_key("down", {}, std::nullopt), std::nullopt);

    EXPECT_EQ(committed_name("  Background  "), "Background");
    EXPECT_EQ(committed_name("\xE2\x80\x83Logo\t"), "Logo");  // an em space and a tab
    EXPECT_EQ(committed_name(" \t "), std::nullopt);
}

TEST(LayerList, OnlyTheRowsThatShowAreBuiltAndTheRestKeepTheirRoom) {
    EXPECT_EQ(visible_rows(100, std::nullopt, gui::Bounds{{0, 0}, {100, 100}}), (RowRange{0, 100}));
    EXPECT_EQ(visible_rows(100, gui::Bounds{{0, 50}, {300, 4099}}, gui::Bounds{{0, 0}, {400, 300}}),
              (RowRange{0, 7}));
    EXPECT_EQ(visible_rows(100, gui::Bounds{{0, -420}, {300, 4099}}, gui::Bounds{{0, 0}, {400, 300}}),
              (RowRange{10, 18}));
    EXPECT_EQ(visible_rows(5, gui::Bounds{{0, 400}, {300, 204}}, gui::Bounds{{0, 0}, {400, 300}}),
              (RowRange{0, 0}));

    gui_kit::testing::KitHarness h(
        [](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
            LayerList list{{}, "long"};
            for (int i = 0; i < 100; ++i)
                list.rows.push_back({std::to_string(i), "Layer " + std::to_string(i)});
            return gui::div().size_full().overflow_hidden().child(std::move(list)).into_element();
        },
        {340, 300});
    h.redraw();
    EXPECT_EQ(h.bounds("long-6")->top(), 6 * 41);
    EXPECT_FALSE(h.bounds("long-8"));
    EXPECT_FALSE(h.bounds("long-99"));
}

struct LayerListFixture : ::testing::Test {
    std::vector<std::string> calls;
    std::optional<std::string> selected = "1";
    gui_kit::testing::KitHarness h{
        [this](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
            auto record = [this](const char* what) {
                return std::make_shared<const OnKey>(
                    [this, what](const std::string& key, gui::Window&, gui::App&) {
                        calls.push_back(fmt::format("{} {}", what, key));
                    });
            };
            LayerRow background{"1", "Background"};
            background.color = gui::Rgba{0.6f, 0.2f, 0.8f, 1};
            LayerRow text{"2", "Headline text", 3};
            text.has_effects = true;
            text.folded = false;
            LayerRow hidden{"3", "Hidden notes"};
            hidden.visible = false;
            hidden.locked = true;
            LayerList list{{background, text, hidden}, "layers", selected};
            list.on_select = record("select");
            list.on_toggle_visible = record("visible");
            list.on_toggle_lock = record("lock");
            list.on_toggle_fold = record("fold");
            list.on_effects = record("effects");
            list.on_rename = std::make_shared<const OnRename>(
                [this](const std::string& key, const std::string& name, gui::Window&, gui::App&) {
                    calls.push_back(fmt::format("rename {} {}", key, name));
                });
            auto on_move = std::make_shared<const OnMove>(
                [this](std::size_t from, std::size_t to, gui::Window&, gui::App&) {
                    calls.push_back(fmt::format("move {} {}", from, to));
                });
            list.on_move = on_move;
            LayerList other{{{"a", "Elsewhere"}}, "other"};
            other.on_move = on_move;
            return gui::div()
                .w(gui::px(320))
                .flex_col()
                .gap(gui::px(20))
                .p(gui::px(8))
                .child(std::move(list))
                .child(std::move(other))
                .into_element();
        },
        {340, 260}};

    void SetUp() override { h.redraw(); }
    // The element whose id path ends with `path`.
    std::optional<gui::Bounds> at(std::string_view path) {
        for (const auto& node : h.window().frame_record().nodes) {
            if (node.global_id.ends_with(path)) return node.bounds;
        }
        return std::nullopt;
    }
    gui::Point centre(std::string_view path) { return at(path)->center(); }
    void double_press(gui::Point p) {
        h.clock->advance(2s);
        h.input().click_at(p);
        h.input().click_at(p);
    }
    bool renaming() { return at("layers-rename-input").has_value(); }
    void retype(std::string_view text) {
        for (int i = 0; i < 20; ++i) h.input().press("backspace");
        h.window().dispatch_text_input({std::string(text)}, h.app);
        h.app.run_until_idle();
    }
};

TEST_F(LayerListFixture, RowsIndentByDepthAndTheirControlsNeverSelectDragOrRename) {
    EXPECT_EQ(at("layers-2-fold")->left() - at("layers/layers-2")->left(), 56);
    EXPECT_EQ(at("layers-1/name")->left() - at("layers/layers-1")->left(), 8 + 3 + 8 + 28 + 8);
    for (const char* control : {"layers-2-fold", "layers-2-effects", "layers-2/visible", "layers-3/lock"}) {
        SCOPED_TRACE(control);
        calls.clear();
        double_press(centre(control));
        h.input().drag(centre(control), centre(control) + gui::Point{0, 60});
        EXPECT_FALSE(renaming());
        for (const auto& call : calls) EXPECT_EQ(call.find("select"), std::string::npos) << call;
        for (const auto& call : calls) EXPECT_EQ(call.find("move"), std::string::npos) << call;
        EXPECT_FALSE(calls.empty());
    }
    calls.clear();
    h.input().click_at(centre("layers-2/visible"));
    h.input().click_at(centre("layers-3/lock"));
    EXPECT_EQ(calls, (std::vector<std::string>{"visible 2", "lock 3"}));
}

TEST_F(LayerListFixture, ADoublePressRenamesAndEnterCommitsTheTrimmedName) {
    h.input().click_at(centre("layers-1/name"));
    EXPECT_FALSE(renaming());
    EXPECT_EQ(calls, (std::vector<std::string>{"select 1"}));
    struct Case {
        const char* typed;
        const char* key;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"  Background  ", "enter", {"rename 1 Background"}},
        {"   ", "enter", {}},
        {"Sky", "escape", {}},
        // A command of the window around, run from the field.
        {"Sea", nullptr, {"rename 1 Sea"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        double_press(centre("layers/layers-1"));
        ASSERT_TRUE(renaming());
        calls.clear();
        retype(c.typed);
        if (c.key) {
            h.input().press(c.key);
        } else {
            h.window().dispatch_action(gui_kit::Apply{}, h.app);
            h.redraw();
        }
        EXPECT_EQ(calls, c.calls);
        EXPECT_FALSE(renaming());
    }
}

TEST_F(LayerListFixture, ClickingAnotherRowCommitsTheRenameFirst) {
    double_press(centre("layers/layers-1"));
    retype("Sky");
    calls.clear();
    h.input().click_at(centre("layers-3/name"));
    EXPECT_EQ(calls, (std::vector<std::string>{"rename 1 Sky", "select 3"}));
    EXPECT_FALSE(renaming());
}

TEST_F(LayerListFixture, ARowDroppedOnItselfMovesNowhereAndOneFromAnotherListNothing) {
    const gui::Point row = centre("layers/layers-1");
    h.input().drag(row, row + gui::Point{40, 0});
    EXPECT_EQ(calls.back(), "move 0 0");
    calls.clear();
    h.input().drag(centre("other/other-a"), centre("layers/layers-2"));
    EXPECT_TRUE(calls.empty());
    h.input().drag(centre("layers/layers-3"), centre("layers/layers-1"));
    EXPECT_EQ(calls, (std::vector<std::string>{"move 2 0"}));
}

TEST_F(LayerListFixture, ARowBeingRenamedMatchesItsReferencePerTheme) {
    install_theme(h.app);
    double_press(centre("layers/layers-1"));
    for (const bool dark : {false, true}) {
        apply_theme_mode(dark, h.app);
        h.redraw();
        ASSERT_TRUE(renaming());
        ui::testing::expect_matches_reference(h.window(),
                                              dark ? "layer_rename_dark.png" : "layer_rename_light.png");
    }
}

}  // namespace
}  // namespace ui::components::layers
