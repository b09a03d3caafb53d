#include <gtest/gtest.h>

#include "quirel_app/editor/lists/layer_list.hpp"
#include "quirel_app/editor/lists/tests/lists_fixture.hpp"

namespace quirel_app::editor::lists {
namespace {

using testing::ListFixture;

model::Item on_layer(model::Item item, model::Id layer) {
    item.layer = layer;
    return item;
}

// Layers A (1), B (2), C (3) bottom to top; page 0 holds 10 on A, a group 60 on B with a member 61 on
// A, and a group 62 on A with a member 63 on B.
doc_format::DocumentState three_layers() {
    doc_format::DocumentState state = editor::testing::sample_state();
    model::Document& d = state.layout;
    d.layers.clear();
    for (const auto& [id, name] : {std::pair<model::Id, std::string>{1, "A"}, {2, "B"}, {3, "C"}}) {
        model::Layer layer;
        layer.id = id;
        layer.name = name;
        d.layers.push_back(layer);
    }
    model::Item kept = on_layer(editor::testing::shape(60), 2);
    kept.kind = model::Group{{on_layer(editor::testing::shape(61), 1)}};
    model::Item gone = on_layer(editor::testing::shape(62), 1);
    gone.kind = model::Group{{on_layer(editor::testing::shape(63), 2)}};
    d.pages.make_mut(0).items =
        model::ItemList(std::vector{on_layer(editor::testing::shape(10), 1), kept, gone});
    return state;
}

struct Layers : ListFixture {
    void SetUp() override { open(three_layers()); }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const model::Layer& layer : document().layers) out.push_back(layer.name);
        return out;
    }
};

TEST_F(Layers, TheListsFirstRowDraggedLastGoesToTheBottom) {
    const LayerListCallbacks callbacks = layer_list_callbacks(editor.downgrade(), 3);
    (*callbacks.on_move)(0, 2, h.window(), h.app);
    EXPECT_EQ(names(), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(last_label(), "Layer");
    (*callbacks.on_select)("2", h.window(), h.app);
    EXPECT_EQ(read().active_layer, 2u);
    (*callbacks.on_rename)("2", "Text", h.window(), h.app);
    EXPECT_EQ(names(), (std::vector<std::string>{"C", "A", "Text"}));
}

TEST_F(Layers, TheFourthNewLayerTakesTheFourthColourAndTheNextId) {
    const model::Id next = document().next_id;
    run(on_layer_new);
    const model::Layer& made = document().layers.back();
    EXPECT_EQ(made.name, "Layer 4");
    EXPECT_EQ(made.color, "#f5a524");
    EXPECT_EQ(made.id, next);
    EXPECT_EQ(document().next_id, next + 1);
    EXPECT_TRUE(made.visible && made.printable && !made.locked);
}

TEST_F(Layers, DeletingALayerTakesItsItemsAndMovesMembersLeftOnItToTheirGroupsLayer) {
    select({10, 60});
    const std::size_t before = steps();
    run([](Editor& e, gui::Window& w, EditorContext& cx) { on_layer_del(1, e, w, cx); });
    ASSERT_EQ(steps(), before + 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"B", "C"}));
    const auto& items = *document().pages[0].items;
    ASSERT_EQ(items.size(), 1u) << "10 and the group 62 with its member go";
    EXPECT_EQ(items[0].id, 60u);
    EXPECT_EQ(std::get<model::Group>(items[0].kind).items[0].layer, 2u);
    EXPECT_TRUE(tab().history().selection.empty());
}

TEST(DeleteLayer, TheLastLayerStays) {
    model::Document d = three_layers().layout;
    d.layers.resize(1);
    const model::Document before = d;
    delete_layer(d, 1);
    EXPECT_EQ(d, before);
}

TEST_F(Layers, ButtonsActOnTheSelectedLayerWhileItExistsElseOnTheTopmost) {
    EXPECT_EQ(acted_on_layer(read()), 3u);
    run([](Editor& e, gui::Window& w, EditorContext& cx) { on_layer_select("1", e, w, cx); });
    EXPECT_EQ(acted_on_layer(read()), 1u);
    run([](Editor& e, gui::Window& w, EditorContext& cx) { on_layer_select("7", e, w, cx); });
    EXPECT_EQ(read().active_layer, 7u) << "a missing layer stays selected";
    EXPECT_EQ(acted_on_layer(read()), 3u);
}

TEST_F(Layers, MovingTheSelectionTakesGroupMembersAlongAndSkipsMissingIds) {
    select({62, 999});
    run([](Editor& e, gui::Window& w, EditorContext& cx) { on_layer_move(3, e, w, cx); });
    const model::Item& group = (*document().pages[0].items)[2];
    EXPECT_EQ(group.layer, 3u);
    EXPECT_EQ(std::get<model::Group>(group.kind).items[0].layer, 3u);
    run([](Editor& e, gui::Window& w, EditorContext& cx) { on_layer_colour(3, "#e54d9a", e, w, cx); });
    EXPECT_EQ(document().layers[2].color, "#e54d9a");
    const std::size_t before = steps();
    run([](Editor& e, gui::Window& w, EditorContext& cx) { on_layer_colour(99, "#e54d9a", e, w, cx); });
    EXPECT_EQ(steps(), before) << "a layer that is gone adds no step";
}

}  // namespace
}  // namespace quirel_app::editor::lists
