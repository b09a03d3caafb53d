#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "quirel_app/editor/workspace/layer_edits.hpp"
#include "quirel_app/editor/workspace/workspace_requests.hpp"
#include "shell/settings_store.hpp"

namespace quirel_app::editor::workspace {
namespace {

namespace model = layout::model;
using editor::testing::EditorFixture;

doc_format::DocumentState three_layers() {
    doc_format::DocumentState state = editor::testing::sample_state();
    state.layout.layers.clear();
    for (const auto& [id, name] : {std::pair<model::Id, std::string>{1, "A"}, {2, "B"}, {3, "C"}}) {
        model::Layer layer;
        layer.id = id;
        layer.name = name;
        state.layout.layers.push_back(layer);
    }
    return state;
}

struct Workspace : EditorFixture {
    void SetUp() override { open(three_layers()); }
    std::size_t steps() { return tab().history().steps.size(); }
    std::vector<std::string> layer_names() {
        std::vector<std::string> names;
        for (const model::Layer& layer : tab().history().current_state().layout.layers)
            names.push_back(layer.name);
        return names;
    }
    const model::Layer& layer(std::size_t index) {
        return tab().history().current_state().layout.layers[index];
    }
};

TEST(LayerIds, DigitsWithAnOptionalPlusThatFitIn64Bits) {
    const struct {
        std::string_view text;
        std::optional<model::Id> id;
    } cases[] = {
        {"7", 7},
        {"+7", 7},
        {"-7", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"7a", std::nullopt},
        {" 7", std::nullopt},
        {"18446744073709551615", 18446744073709551615u},
        {"18446744073709551616", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_layer_id(c.text), c.id) << c.text;
}

TEST_F(Workspace, ChoosingALayerByItsText) {
    run([](Editor& e, gui::Window&, EditorContext& cx) { choose_active_layer(e, "+7", cx); });
    EXPECT_EQ(read().active_layer, 7u);
    run([](Editor& e, gui::Window&, EditorContext& cx) { choose_active_layer(e, "-7", cx); });
    EXPECT_EQ(read().active_layer, std::nullopt);
}

TEST_F(Workspace, DraggingTheTopRowToTheBottomPutsTheLastLayerFirst) {
    const std::size_t before = steps();
    run([](Editor& e, gui::Window& w, EditorContext& cx) { move_layer(e, 0, 2, 3, w, cx); });
    EXPECT_EQ(layer_names(), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(tab().history().steps.back().label.text(), "Layer");
    run([](Editor& e, gui::Window& w, EditorContext& cx) { move_layer(e, 1, 1, 3, w, cx); });
    EXPECT_EQ(steps(), before + 1) << "a move onto the same place adds no step";
    run([](Editor& e, gui::Window& w, EditorContext& cx) { move_layer(e, 0, 9, 3, w, cx); });
    EXPECT_EQ(layer_names(), (std::vector<std::string>{"B", "C", "A"})) << "past the end counts as index 0";
}

TEST_F(Workspace, RenamingKeepsTheFirst200Characters) {
    std::string name;
    for (int i = 0; i < 250; ++i) name += "é";
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { rename_layer(e, "2", name, w, cx); });
    EXPECT_EQ(layer(1).name, name.substr(0, 400));
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { rename_layer(e, "2", "", w, cx); });
    EXPECT_EQ(layer(1).name, "");
}

TEST_F(Workspace, SwitchingVisibilityTwiceIsTwoStepsBackToTheStart) {
    const std::size_t before = steps();
    for (int i = 0; i < 2; ++i)
        run([](Editor& e, gui::Window& w, EditorContext& cx) { toggle_layer_visible(e, "1", w, cx); });
    EXPECT_EQ(steps(), before + 2);
    EXPECT_TRUE(layer(0).visible);
    run([](Editor& e, gui::Window& w, EditorContext& cx) { toggle_layer_locked(e, "3", w, cx); });
    EXPECT_TRUE(layer(2).locked);
    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        toggle_layer_locked(e, "9", w, cx);
        toggle_layer_locked(e, "x3", w, cx);
    });
    EXPECT_EQ(steps(), before + 3) << "a missing layer or an invalid id changes nothing";
}

TEST_F(Workspace, OnlyThePenKeepsItsPath) {
    const auto choose = [&](std::string_view name) {
        run([&](Editor& e, gui::Window&, EditorContext& cx) {
            if (!e.pen_path) e.pen_path = PenPath{{{{1, 2}, {}}}, {}};
            choose_tool(e, name, cx);
        });
    };
    choose("pen");
    EXPECT_TRUE(read().pen_path);
    EXPECT_EQ(read().tool, Tool{ToolKind::Pen});
    choose("rect");
    EXPECT_FALSE(read().pen_path);
    EXPECT_EQ(read().tool, shape_tool(ShapeTool::Rectangle));
    choose("ellipse");
    EXPECT_EQ(read().last_shape, ShapeTool::Ellipse);
    const Tool before = read().tool;
    choose("lasso");
    EXPECT_EQ(read().tool, before) << "an unknown name chooses nothing";
}

TEST_F(Workspace, TheTextToolKeepsTheCaretAndTheHandEndsTyping) {
    const auto with_caret = [&](std::string_view name) {
        run([&](Editor& e, gui::Window&, EditorContext& cx) {
            e.current()->caret = TextCaret{std::nullopt, 30, {0, 0}, {0, 0}};
            e.current()->history().merge_key = 1;
            e.marked_range = ByteRange{0, 1};
            choose_tool(e, name, cx);
        });
    };
    with_caret("text");
    EXPECT_TRUE(tab().caret);
    EXPECT_TRUE(read().marked_range);
    with_caret("hand");
    EXPECT_FALSE(tab().caret);
    EXPECT_FALSE(read().marked_range);
    EXPECT_EQ(tab().history().merge_key, 0u);
    EXPECT_EQ(read().tool, Tool{ToolKind::Hand});
}

TEST_F(Workspace, TheEllipticalFrameLastsUntilThePlainFrameIsChosen) {
    run([](Editor& e, gui::Window&, EditorContext& cx) { choose_tool(e, "ellipse-frame", cx); });
    EXPECT_TRUE(read().ellipse_frame);
    EXPECT_EQ(read().tool, Tool{ToolKind::Frame});
    run([](Editor& e, gui::Window&, EditorContext& cx) { choose_tool(e, "frame", cx); });
    EXPECT_FALSE(read().ellipse_frame);
}

TEST_F(Workspace, ShapeSettingsAndTheInspectorTabAreKeptInThePreferences) {
    const struct {
        double typed;
        std::uint16_t sides;
    } cases[] = {{2.5, 3}, {7.5, 8}, {250, 100}, {-4, 3}};
    for (const auto& c : cases) {
        run([&](Editor& e, gui::Window&, EditorContext& cx) { set_polygon_sides(e, c.typed, cx); });
        EXPECT_EQ(read().polygon_sides, c.sides) << c.typed;
        EXPECT_EQ(shell::current_settings(h.app).polygon_sides, c.sides) << c.typed;
    }
    run([](Editor& e, gui::Window&, EditorContext& cx) {
        set_star_shape(e, true, cx);
        choose_panel_tab(e, 7, cx);
    });
    EXPECT_TRUE(read().polygon_star);
    EXPECT_EQ(read().inspector_tab, 3);
    EXPECT_TRUE(shell::current_settings(h.app).star);
    EXPECT_EQ(shell::current_settings(h.app).panel_tab, 3);
}

TEST_F(Workspace, AJustSavedTabClosesAtOnceAnEditedOneAsksFirst) {
    open(three_layers());
    run([](Editor& e, gui::Window& w, EditorContext& cx) { close_document_tab(e, 1, w, cx); });
    EXPECT_EQ(read().tabs.size(), 1u);
    EXPECT_TRUE(log->prompts.empty());
    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        toggle_layer_visible(e, "1", w, cx);
        close_document_tab(e, 0, w, cx);
        close_document_tab(e, 5, w, cx);
    });
    EXPECT_EQ(read().tabs.size(), 1u);
    ASSERT_EQ(log->prompts.size(), 1u);
    EXPECT_EQ(log->prompts[0].serial, read().tabs[0].serial());
}

}  // namespace
}  // namespace quirel_app::editor::workspace
