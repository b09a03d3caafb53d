#include "quirel_app/editor/design/swatch_controls.hpp"

#include <gtest/gtest.h>

#include <unordered_set>

#include "quirel_app/editor/design/swatch_refs.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::design {
namespace {

namespace model = layout::model;
using testing::EditorFixture;

constexpr gui::ClickEvent kClick{};
const model::Color kRed = model::Process{model::Rgb{1.0f, 0.0f, 0.0f}};
const model::Color kGreen = model::Process{model::Rgb{0.0f, 1.0f, 0.0f}};

model::Paint swatch_paint(std::uint64_t id) {
    return model::Solid{model::SwatchRef{id}, 1.0f};
}

struct Swatches : EditorFixture {
    gui::WeakEntity<Editor> handle = editor.downgrade();
    const model::Document& document() { return tab().history().current_state().layout; }
    const model::Item& item(model::Id id) { return *find_document_item(document(), id); }
    std::size_t steps() { return tab().history().steps.size(); }
    // Item 10 filled with swatch 7, the story's first run coloured with it.
    void open_with(const std::function<void(model::Document&)>& change = {}) {
        doc_format::DocumentState state = testing::sample_state();
        model::Document& d = state.layout;
        d.swatches = {};
        d.swatches.swatches.push_back({7, "Red", kRed});
        d.swatches.groups.push_back({"Greens", {{8, "Green", kGreen}}});
        d.pages.make_mut(0).items.make_mut()[0].appearance.fill = swatch_paint(7);
        std::get<model::Para>(d.stories.make_mut(0).make_mut().blocks.make_mut(0)).runs[0].props->paint = 8;
        if (change) change(d);
        open(std::move(state));
    }
    bool has_swatch(std::uint64_t id) { return model::find_swatch_by_id(document().swatches, id) != nullptr; }
    std::string toast() {
        if (!h.app.has_global<ui::ToastState>() || !h.app.global<ui::ToastState>().current) return "";
        return h.app.global<ui::ToastState>().current->message;
    }
};

TEST_F(Swatches, ChooserChips) {
    open_with();
    on_no_colour_chip(handle, {12}, PaintTarget::Fill)(kClick, h.window(), h.app);
    EXPECT_EQ(item(13).appearance.fill, model::Paint(model::NoPaint{}));
    EXPECT_FALSE(item(12).appearance.fill);

    custom_colour_chosen(handle, {11}, PaintTarget::Fill)(255, 128, 0, h.window(), h.app);
    EXPECT_EQ(item(11).appearance.fill,
              model::Paint(model::Solid{model::Process{model::Rgb{1.0f, 128 / 255.0f, 0.0f}}, 1.0f}));
    EXPECT_NEAR(128 / 255.0f, 0.50196f, 1e-5);

    const std::size_t before = steps();
    on_colour_chip(handle, {11}, PaintTarget::Stroke, 8)(kClick, h.window(), h.app);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(tab().history().steps.back().label.text(), "Colour");
    ASSERT_TRUE(item(11).appearance.stroke);
    EXPECT_EQ(item(11).appearance.stroke->paint, swatch_paint(8));
    EXPECT_EQ(item(11).appearance.stroke->width, 1.0);
}

TEST_F(Swatches, DeletingAUsedSwatchKeepsWhatItShowed) {
    open_with();
    on_swatch_delete(handle, 7)(kClick, h.window(), h.app);
    EXPECT_FALSE(has_swatch(7));
    EXPECT_EQ(item(10).appearance.fill, model::Paint(model::Solid{kRed, 1.0f}));
    EXPECT_EQ(document().stories[0]->blocks.size(), 2u);
    // The run named swatch 7 (paint 8) and now shows the default colour.
    EXPECT_EQ(std::get<model::Para>(document().stories[0]->blocks[0]).runs[0].props->paint, 0u);
}

TEST_F(Swatches, ALockedOrUnknownSwatchStays) {
    open_with([](model::Document& d) { d.swatches.swatches[0].locked = false; });
    model::Document d = document();
    d.swatches.groups[0].swatches[0].locked = true;
    EXPECT_FALSE(delete_swatch(d, 8));
    EXPECT_FALSE(delete_swatch(d, 99));
    const std::size_t before = steps();
    on_swatch_delete(handle, 99)(kClick, h.window(), h.app);
    EXPECT_EQ(steps(), before);
}

TEST_F(Swatches, TwoSwatchesOfOneIdGoTogether) {
    open_with([](model::Document& d) { d.swatches.groups[0].swatches.push_back({7, "Red too", kRed}); });
    on_swatch_delete(handle, 7)(kClick, h.window(), h.app);
    EXPECT_FALSE(has_swatch(7));
    EXPECT_TRUE(has_swatch(8));
}

TEST_F(Swatches, UnusedSwatchesCountEveryReference) {
    open_with([](model::Document& d) {
        d.swatches.swatches.push_back({20, "Shadow", kRed});
        d.swatches.swatches.push_back({21, "Rule", kRed});
        d.swatches.swatches.push_back({22, "Table style", kRed});
        d.swatches.swatches.push_back({23, "Saved gradient only", kRed});
        model::Shadow shadow;
        shadow.color = model::SwatchRef{20};
        d.pages.make_mut(0).items.make_mut()[1].appearance.shadow = shadow;
        std::get<model::Para>(d.stories.make_mut(0).make_mut().blocks.make_mut(1)).decor->rule_below =
            model::ParaRule{true, model::SwatchRef{21}, 1.0, 0.0};
        model::TableStyle table;
        table.id = "t";
        table.alternate = swatch_paint(22);
        d.styles.tables.push_back(table);
    });
    const std::unordered_set<std::uint64_t> in_use = swatches_in_use(document());
    for (std::uint64_t id : {7u, 8u, 20u, 21u, 22u}) EXPECT_TRUE(in_use.contains(id)) << id;
    on_delete_unused_swatches(handle)(kClick, h.window(), h.app);
    for (std::uint64_t id : {7u, 8u, 20u, 21u, 22u}) EXPECT_TRUE(has_swatch(id)) << id;
    EXPECT_FALSE(has_swatch(23));
    EXPECT_EQ(toast(), "Removed 1.");
}

TEST_F(Swatches, WithoutADocumentTheToastSaysNone) {
    on_delete_unused_swatches(handle)(kClick, h.window(), h.app);
    EXPECT_EQ(toast(), "Removed 0.");
}

}  // namespace
}  // namespace quirel_app::editor::design
