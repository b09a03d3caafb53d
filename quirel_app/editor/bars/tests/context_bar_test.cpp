#include <gtest/gtest.h>

#include <cmath>

#include "gui/interface_font.hpp"
#include "gui/text_system.hpp"
#include "gui/view.hpp"
#include "layout/model/item_edit.hpp"
#include "quirel_app/editor/bars/context_bar.hpp"
#include "quirel_app/editor/bars/geometry_fields.hpp"
#include "quirel_app/editor/bars/regions.hpp"
#include "quirel_app/editor/bars/tests/bars_fixture.hpp"
#include "quirel_app/editor/chrome/drag_chip.hpp"
#include "quirel_app/editor/text/tests/text_fixture.hpp"
#include "shell/settings_store.hpp"
#include "ui/appearance.hpp"
#include "ui/tests/reference_image.hpp"

namespace quirel_app::editor::testing {
namespace {

using namespace layout::model;
using bars::ContextControls;

TEST(ContextBar, ChoosesItsControlsInOrder) {
    struct Case {
        bool text;
        std::size_t selected;
        bool picture;
        Tool tool;
        ContextControls expected;
    };
    const Case cases[] = {
        {true, 1, false, Tool{ToolKind::Selection}, ContextControls::Text},  // a text frame without a caret
        {true, 0, false, transform_tool(TransformMode::Turn),
         ContextControls::Text},  // a caret with the transform tool
        {false, 1, false, transform_tool(TransformMode::Scale),
         ContextControls::Transform},  // one object, the transform tool
        {false, 2, false, Tool{ToolKind::Selection}, ContextControls::None},    // two with the selection tool
        {false, 1, true, Tool{ToolKind::Selection}, ContextControls::Picture},  // one picture
        {false, 1, false, Tool{ToolKind::Selection}, ContextControls::Geometry},    // one other object
        {false, 0, false, shape_tool(ShapeTool::Polygon), ContextControls::Shape},  // nothing, the shape tool
    };
    for (const Case& c : cases)
        EXPECT_EQ(bars::context_controls(c.text, c.selected, c.picture, c.tool), c.expected)
            << c.text << " " << c.selected << " " << static_cast<int>(c.tool.kind);
}

TEST(ContextBar, MenusNameStylesAndAtMost600Families) {
    ParagraphStyle body;
    body.id = "custom";
    body.name = "Custom";
    StyleList<ParagraphStyle> styles;
    styles.push_back(body);
    EXPECT_EQ(bars::style_button_label("missing", styles), "Several styles");
    EXPECT_EQ(bars::style_button_label(std::nullopt, styles), "Several styles");
    EXPECT_EQ(bars::style_button_label("custom", styles), "Custom");
    EXPECT_EQ(bars::style_menu_items(styles, {}).size(), 1u);
    const std::vector<std::string> families(700, "Family");
    EXPECT_EQ(bars::font_menu_items(families, {}).size(), 600u);
    EXPECT_FALSE(bars::font_menu_items(families, {}).front().checked);
    EXPECT_EQ(bars::context_menu_options().max_height, 420);
}

struct StyleMenu : TextFixture {};

TEST_F(StyleMenu, AnAltChoiceAlsoClearsTheLocalFormattingAPlainOneKeepsIt) {
    Para para;
    layout::model::Run bold;
    bold.text = "bold";
    bold.props->font = FontRequest{"Helvetica", 700, false, 100};
    para.runs.push_back(bold);
    open_story({para, para});
    const auto& styles = tab().history().current_state().layout.styles.sheet.paragraph_styles;
    ASSERT_FALSE(styles.empty());
    const std::string id = styles.begin()->id;
    const auto items = bars::style_menu_items(styles, editor.downgrade());
    gui::Modifiers alt;
    alt.alt = true;
    put_caret({0, 1});
    items.front().on_choose(alt, h.window(), h.app);
    put_caret({1, 1});
    items.front().on_choose({}, h.window(), h.app);
    const Para& cleared = std::get<Para>(story().blocks[0]);
    const Para& kept = std::get<Para>(story().blocks[1]);
    EXPECT_EQ(cleared.style, id);
    EXPECT_EQ(kept.style, id);
    EXPECT_FALSE(cleared.runs.front().props->font.has_value());
    EXPECT_EQ(kept.runs.front().props->font->weight, 700);
}

struct ContextBarView : BarsFixture {
    ContextBarView() {
        show([](Editor& e, gui::Window& w, EditorContext& cx) {
            std::vector<gui::AnyElement> out;
            out.push_back(
                gui::div().flex_row().gap(gui::px(6)).children(context_bar(e, w, cx)).into_element());
            return out;
        });
    }
    const Item& first_item() { return document().pages[0].items->front(); }
};

// B is drawn bold, I italic and U underlined, whatever the toggles' states.
TEST_F(ContextBarView, TheStyleTogglesShowWhatTheyDo) {
    open(framed_state({"Text"}));
    select({50});
    redraw();
    gui::TextSystem& system = h.app.text_system();
    const auto face = [&](const char* label, float weight, bool italic) {
        return system.shape_line(label, gui::Font{gui::interface_font_families(), weight, italic}, 14)
            .runs.front()
            .face;
    };
    // The faces differ, so an equal face shows the weight and slant.
    ASSERT_NE(face("B", 800, false), face("B", 400, false));
    ASSERT_NE(face("I", 400, true), face("I", 400, false));
    const struct {
        const char* id;
        const char* label;
        float weight;
        bool italic;
        bool underlined;
    } cases[] = {{"ctx-bold", "B", 800, false, false},
                 {"ctx-italic", "I", 400, true, false},
                 {"ctx-underline", "U", 400, false, true}};
    for (const auto& c : cases) {
        const std::optional<gui::Bounds> bounds = h.input().bounds_of(c.id);
        ASSERT_TRUE(bounds) << c.id;
        const gui::Bounds box = *bounds;
        const gui::TextRun* run = nullptr;
        std::vector<const gui::Underline*> lines;
        for (const auto& p : h.window().scene().primitives) {
            if (const auto* r = std::get_if<gui::TextRun>(&p); r && box.contains(r->origin)) run = r;
            if (const auto* u = std::get_if<gui::Underline>(&p); u && box.contains(u->origin))
                lines.push_back(u);
        }
        ASSERT_TRUE(run) << c.id;
        EXPECT_EQ(run->face, face(c.label, c.weight, c.italic)) << c.id;
        ASSERT_EQ(lines.size(), c.underlined ? 1u : 0u) << c.id;
        if (c.underlined) {
            EXPECT_FLOAT_EQ(lines.front()->thickness, 1) << c.id;
        }
    }
}

TEST_F(ContextBarView, SidesAreRoundedAndKeptTo3To100) {
    run([](Editor& e, gui::Window&, EditorContext&) { e.tool = shape_tool(ShapeTool::Polygon); });
    redraw();
    ASSERT_TRUE(shows("ctx-star"));
    const std::pair<const char*, std::uint16_t> cases[] = {{"2", 3}, {"250", 100}, {"4.5", 5}};
    for (const auto& [typed, sides] : cases) {
        type_into("ctx-sides", typed);
        EXPECT_EQ(read().polygon_sides, sides) << typed;
        EXPECT_EQ(shell::current_settings(h.app).polygon_sides, sides) << typed;
    }
}

TEST_F(ContextBarView, GeometryShowsTheDocumentsUnitAndSetsPoints) {
    doc_format::DocumentState state = state_with({box(1, {10, 10, 110, 60})});
    state.settings.make_mut().units = doc_format::Units::Centimetres;
    open(std::move(state));
    select({1});
    redraw();
    EXPECT_TRUE(shows("=3.53")) << h.dump();
    EXPECT_TRUE(shows("'cm'"));
    const std::size_t start = steps();
    type_into("geo-w", "5");
    EXPECT_EQ(steps(), start + 1);
    EXPECT_EQ(last_label(), "Resize");
    const geometry::Rect box = item_extent(first_item());
    EXPECT_NEAR(box.x1 - box.x0, 141.73228346456693, 1e-9);
}

TEST_F(ContextBarView, ATurnedItemShowsItsPageBoxAndTurnsAboutItsCentre) {
    h.window().resize({640, 300});
    Item turned = box(1, {0, 0, 100, 50});
    open(state_with({turned}));
    select({1});
    redraw();
    type_into("geo-rot", "90");
    EXPECT_EQ(last_label(), "Turn");
    EXPECT_NEAR(bars::turn_degrees(first_item()), 90, 1e-9);
    const geometry::Rect box = item_extent(first_item());
    EXPECT_NEAR((box.x0 + box.x1) / 2, 50, 1e-9);
    EXPECT_NEAR((box.y0 + box.y1) / 2, 25, 1e-9);
    EXPECT_NEAR(box.x1 - box.x0, 50, 1e-9) << "the page box of the turned item";
    type_into("geo-x", "100");
    EXPECT_NEAR(item_extent(first_item()).x0, 100 * 2.834645669291339, 1e-6) << "millimetres";
}

struct DragChipView : BarsFixture {};

TEST_F(DragChipView, LooksAlikeLightAndDark) {
    auto chip = h.app.new_entity<chrome::DragChip>(
        [](gui::Context<chrome::DragChip>&) { return chrome::DragChip{shell::SharedText("Move page")}; });
    show([chip](Editor&, gui::Window&, EditorContext&) {
        std::vector<gui::AnyElement> out;
        out.push_back(gui::div().p(gui::px(24)).child(gui::AnyView(chip).into_element()).into_element());
        return out;
    });
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        ui::apply_theme_mode(dark, h.app);
        redraw();
        ui::testing::expect_matches_reference(h.window(), "quirel_app/editor/bars/tests/references",
                                              std::string("drag_chip_") + (dark ? "dark" : "light") + ".png");
    }
}

}  // namespace
}  // namespace quirel_app::editor::testing
