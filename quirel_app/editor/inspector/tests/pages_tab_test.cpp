#include <gtest/gtest.h>

#include <map>

#include "quirel_app/editor/bars/pages_strip.hpp"
#include "quirel_app/editor/handlers/action_listeners.hpp"
#include "quirel_app/editor/inspector/tests/tabs_fixture.hpp"
#include "quirel_app/editor/listeners/chip_drags.hpp"
#include "ui/interface_mode.hpp"

namespace quirel_app::editor::inspector::testing {
namespace {

model::Layer layer(model::Id id, std::string colour) {
    model::Layer made;
    made.id = id;
    made.name = "L" + std::to_string(id);
    made.color = std::move(colour);
    return made;
}

// Pages each hold one shape, 200 + the page's first index, so that moves can be told apart; the one
// template, 20, is on no page.
doc_format::DocumentState pages_state(std::size_t pages, std::vector<model::Layer> layers = {}) {
    doc_format::DocumentState state = editor::testing::sample_state();
    model::Document& d = state.layout;
    d.pages.resize(pages);
    std::erase_if(d.masters, [](const model::Master& m) { return m.id != 20; });
    for (std::size_t i = 0; i < pages; ++i) {
        d.pages.make_mut(i).items = model::ItemList(std::vector{editor::testing::shape(200 + i)});
        d.pages.make_mut(i).master.reset();
    }
    d.layers = std::move(layers);
    return state;
}

struct PagesTab : TabFixture {
    PagesTab() { shown_tab = 2; }
    model::Id first_item(std::size_t page) { return document().pages[page].items->front().id; }
    void go_to_page(std::size_t page) {
        tab().current_page = page;
        h.redraw();
    }
    void commit_steps(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) edit([i](model::Document& d) { d.next_id = 1000 + i; });
    }
};

TEST_F(PagesTab, ThePageMovesShowOnlyWhereANeighbourIs) {
    open(pages_state(1));
    EXPECT_TRUE(has("pg-insert"));
    EXPECT_FALSE(has("pg-up"));
    EXPECT_FALSE(has("pg-down"));

    open(pages_state(5));
    go_to_page(1);
    EXPECT_TRUE(has("pg-up"));
    const std::size_t before = steps();
    ASSERT_TRUE(click("pg-down"));
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(first_item(1), 202u);
    EXPECT_EQ(first_item(2), 201u);
    go_to_page(4);
    EXPECT_FALSE(has("pg-down"));
}

TEST_F(PagesTab, NoButtonMovesWhenTheCurrentPageChanges) {
    ui::set_interface_mode(1, h.app);
    open(pages_state(3));
    std::map<std::string, gui::Bounds> first;
    for (std::size_t page : {1, 0, 2}) {
        go_to_page(page);
        for (const char* id : {"pg-template", "pg-sections", "pg-up", "pg-down"}) {
            const gui::FrameNode* shown = node(id);
            if (!shown) continue;
            const auto [at, added] = first.emplace(id, shown->bounds);
            EXPECT_EQ(at->second, shown->bounds) << id << " on page " << page;
        }
    }
    EXPECT_EQ(first.size(), 4u);
}

TEST_F(PagesTab, TheSimpleModeHasNoNumberingAndNoHistory) {
    open(pages_state(2));
    EXPECT_FALSE(has("pg-sections"));
    EXPECT_FALSE(has("history"));
    ui::set_interface_mode(1, h.app);
    h.redraw();
    EXPECT_TRUE(has("pg-sections"));
    EXPECT_TRUE(has("history"));
}

TEST_F(PagesTab, WithoutLayersOnlyNewLayerShows) {
    open(pages_state(2));
    EXPECT_TRUE(has("layer-new"));
    EXPECT_FALSE(has("layer-del"));
    EXPECT_FALSE(has("layer-move"));
    EXPECT_FALSE(has("layer-colour-#4f7cff"));
}

TEST_F(PagesTab, AnUnknownActiveLayerSelectsNoRowAndTargetsTheTopLayer) {
    open(pages_state(2, {layer(1, "#4f7cff"), layer(2, "#30a46c"), layer(3, "#E5484D")}));
    run([](Editor& e, gui::Window&, EditorContext&) { e.active_layer = 999; });
    select({200});
    EXPECT_TRUE(selected("layer-colour-#e5484d"));
    EXPECT_FALSE(selected("layer-colour-#4f7cff"));
    EXPECT_TRUE(has("layer-move"));
    ASSERT_TRUE(click("layer-del"));
    ASSERT_EQ(document().layers.size(), 2u);
    EXPECT_EQ(document().layers.back().id, 2u);

    // A chosen layer is the one the colours act on.
    run([](Editor& e, gui::Window&, EditorContext&) { e.active_layer = 1; });
    h.redraw();
    ASSERT_TRUE(click("layer-colour-#8e4ec6"));
    EXPECT_EQ(document().layers.front().color, "#8e4ec6");
}

TEST_F(PagesTab, ChoosingALayerLeavesTheButtonsUnderThePointerWhereTheyWere) {
    // The list and the section's heading once shared one focus: a click on a row showed the section's
    // hint above the list and pushed Delete top layer under the place the next click went to.
    open(pages_state(2, {layer(1, "#4f7cff"), layer(2, "#30a46c")}));
    const gui::Bounds before = *h.bounds("layer-del");
    ASSERT_TRUE(click("layers-1"));
    ASSERT_TRUE(h.bounds("layer-del"));
    EXPECT_EQ(h.bounds("layer-del")->origin.y, before.origin.y);
    EXPECT_EQ(texts("inspector-pages").find("The top layer is in front"), std::string::npos);
    EXPECT_EQ(editor.update(h.app, [](Editor& e, EditorContext&) { return e.active_layer; }), 1u);
}

TEST_F(PagesTab, TheHistoryShowsTheNewestFortySteps) {
    open(pages_state(1));
    ui::set_interface_mode(1, h.app);
    commit_steps(99);
    ASSERT_EQ(steps(), 100u);
    EXPECT_TRUE(has("history-step-99"));
    EXPECT_TRUE(has("history-step-60"));
    EXPECT_FALSE(has("history-step-59"));
}

TEST_F(PagesTab, TemplateRowsCountTheirPagesAndEnterEditingOnADoubleClick) {
    open(pages_state(3));  // template 20, on no page
    EXPECT_EQ(texts("master-20"), "0");
    EXPECT_FALSE(has("master-check"));
    ASSERT_TRUE(click("master-apply-20"));
    EXPECT_EQ(document().pages[0].master, 20u);
    EXPECT_TRUE(has("master-check"));
    EXPECT_EQ(texts("master-20"), "1");
    go_to_page(7);  // past the last page
    EXPECT_FALSE(has("master-check"));

    ASSERT_TRUE(click("master-20"));
    EXPECT_FALSE(tab().history().edited_template);
    ASSERT_TRUE(click("master-20"));
    EXPECT_EQ(tab().history().edited_template, 20u);
    EXPECT_TRUE(has("master-back"));
}

TEST_F(PagesTab, ATemplateRowDroppedOnAStripPageGivesItTheTemplateInOneStep) {
    // The strip's third page, as the pages strip wires its drop.
    above = [](Editor&, EditorContext& cx) {
        return gui::div()
            .id("strip-page-2")
            .role(gui::Role::Button)
            .label("3")
            .h(gui::px(60))
            .on_drop<listeners::TemplateChipDrag>(listeners::template_chip_drop_listener(
                listener_handle(cx), 2,
                [](Editor& e, std::uint64_t id, std::uint64_t to, gui::Window& w, EditorContext& ecx) {
                    bars::on_strip_page_drop_template(e, id, to, w, ecx);
                }))
            .into_element();
    };
    open(pages_state(3));
    const std::size_t before = steps();
    // Pressed on the row and moved in steps with the button held, then let go over the page.
    const gui::Point from = h.bounds("master-20")->center();
    ASSERT_TRUE(h.bounds("strip-page-2"));
    const gui::Point to = h.bounds("strip-page-2")->center();
    h.input().mouse_down(from);
    for (int i = 1; i <= 4; ++i) {
        const float t = static_cast<float>(i) / 4;
        h.window().dispatch_mouse(
            gui::MouseMoveEvent{
                {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}, gui::MouseButton::Left, {}},
            h.app);
        h.app.run_until_idle();
    }
    ASSERT_TRUE(h.window().active_drag());
    h.input().mouse_up(to);
    h.redraw();
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(document().pages[2].master, 20u);
    EXPECT_EQ(document().pages[1].master, std::nullopt);
}

}  // namespace
}  // namespace quirel_app::editor::inspector::testing
