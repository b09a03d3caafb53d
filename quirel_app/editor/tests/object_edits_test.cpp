#include "quirel_app/editor/object_edits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "layout/model/item_edit.hpp"
#include "layout/model/item_lookup.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/geometry_edits.hpp"
#include "quirel_app/editor/items/box_changes.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor {
namespace {

namespace model = layout::model;
using testing::EditorFixture;

constexpr double kPointsPerMm = 72.0 / 25.4;

struct ObjectEdits : EditorFixture {
    void SetUp() override { open(); }
    const model::Item& item(Id id) {
        return *model::find_item(*tab().history().current_state().layout.pages[id == 13 ? 1 : 0].items, id);
    }
    std::size_t steps() { return tab().history().steps.size(); }
    std::string_view last_label() { return tab().history().steps.back().label.text(); }
};

using Edit = std::function<void(Editor&, gui::Window&, EditorContext&)>;

TEST_F(ObjectEdits, EachMemberStoresWhatItsFieldMeans) {
    const Id ten[] = {10};
    struct Case {
        const char* name;
        Edit edit;
        std::function<bool(const model::Item&)> stored;
        std::string_view label;
    };
    const Case cases[] = {
        {"shadow-x 10 mm",
         [&](auto& e, auto& w, auto& cx) {
             set_items_shadow_field(e, w, cx, ten, items::ShadowField::X, 10 * kPointsPerMm);
         },
         [](const model::Item& i) {
             const auto& s = i.appearance.shadow;
             return s && s->on && s->x == 28.34645669291339 && s->y == 4 && s->blur == 6 &&
                    s->opacity == 0.6f;
         },
         "Shadow"},
        {"geo-w 0", [](auto& e, auto& w, auto& cx) { set_object_geometry(e, w, cx, 10, "geo-w", 0); },
         [](const model::Item& i) { return model::item_extent(i).width() == 1.0; }, "Resize"},
        {"geo-x 100 mm",
         [](auto& e, auto& w, auto& cx) { set_object_geometry(e, w, cx, 10, "geo-x", 100 * kPointsPerMm); },
         [](const model::Item& i) {
             const auto box = model::item_extent(i);
             return std::abs(box.x0 - 100 * kPointsPerMm) < 1e-9 && box.y0 == 0;
         },
         "Resize"},
        {"strength 150 %", [&](auto& e, auto& w, auto& cx) { set_fill_strength(e, w, cx, ten, 150); },
         [](const model::Item& i) { return std::get<model::Solid>(*i.appearance.fill).tint == 1.0f; },
         "Colour"},
        {"strength -5 %", [&](auto& e, auto& w, auto& cx) { set_fill_strength(e, w, cx, ten, -5); },
         [](const model::Item& i) { return std::get<model::Solid>(*i.appearance.fill).tint == 0.0f; },
         "Colour"},
        {"gradient from a solid", [&](auto& e, auto& w, auto& cx) { set_fill_kind(e, w, cx, ten, true); },
         [](const model::Item& i) {
             const auto& g = std::get<model::Gradient>(*i.appearance.fill);
             return g.angle == 270.0f && g.stops.size() == 2 &&
                    g.stops[0].color == model::ColorRef{model::SwatchRef{5}};
         },
         "Colour"},
        {"gradient angle 450", [&](auto& e, auto& w, auto& cx) { set_gradient_angle(e, w, cx, ten, 450); },
         [](const model::Item& i) { return std::get<model::Gradient>(*i.appearance.fill).angle == 90.0f; },
         "Colour"},
        {"gradient angle -90", [&](auto& e, auto& w, auto& cx) { set_gradient_angle(e, w, cx, ten, -90); },
         [](const model::Item& i) { return std::get<model::Gradient>(*i.appearance.fill).angle == 270.0f; },
         "Colour"},
        {"outline 2 pt", [&](auto& e, auto& w, auto& cx) { set_outline_width(e, w, cx, ten, 2); },
         [](const model::Item& i) {
             return i.appearance.stroke ==
                    model::Stroke{.paint = model::Solid{model::SwatchRef{1}, 1.0f}, .width = 2};
         },
         "Outline"},
        {"shape wrap",
         [](auto& e, auto& w, auto& cx) { set_text_wrap(e, w, cx, 10, model::WrapMode::Contour); },
         [](const model::Item& i) {
             return i.appearance.wrap == model::Wrap{model::WrapMode::Contour, model::Insets::all(8)};
         },
         "Text around"},
        {"wrap distance 5", [](auto& e, auto& w, auto& cx) { set_wrap_distance(e, w, cx, 10, 5); },
         [](const model::Item& i) {
             return i.appearance.wrap == model::Wrap{model::WrapMode::Contour, model::Insets::all(5)};
         },
         "Text around"},
        {"fade angle -30",
         [&](auto& e, auto& w, auto& cx) {
             apply_object_change(e, w, cx, ten, items::fade_field_change(items::FadeField::Angle, -30),
                                 &texts::UndoTexts::undo_fade);
         },
         [](const model::Item& i) {
             return i.appearance.fade == model::Fade{true, 0.0f, 1.0f, 330.0};
         },
         "Fade"},
        {"chosen shadow colour",
         [&](auto& e, auto& w, auto& cx) {
             apply_chosen_colour(e, w, cx, ten, 255, 0, 0, PaintTarget::ShadowColour);
         },
         [](const model::Item& i) {
             return i.appearance.shadow &&
                    i.appearance.shadow->color ==
                        model::ColorRef{model::Color{model::Process{model::Rgb{1, 0, 0}}}};
         },
         "Colour"},
    };
    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        object_edit(e, w, cx, &texts::UndoTexts::undo_move, [](doc_format::DocumentState& s) -> EditResult {
            model::find_layout_item_mut(s.layout, 10)->appearance.fill =
                model::Solid{model::SwatchRef{5}, 0.5f};
            return {};
        });
    });
    for (const Case& c : cases) {
        const std::size_t before = steps();
        run(c.edit);
        EXPECT_EQ(steps(), before + 1) << c.name;
        EXPECT_EQ(last_label(), c.label) << c.name;
        EXPECT_TRUE(c.stored(item(10))) << c.name;
        run(c.edit);  // the same value again
        EXPECT_EQ(steps(), before + 1) << c.name << " again";
    }
}

TEST_F(ObjectEdits, GroupsAreWalkedAndMissingItemsAddNoStep) {
    const Id group[] = {12};
    const std::size_t before = steps();
    run([&](auto& e, auto& w, auto& cx) { set_items_blend(e, w, cx, group, model::BlendMode::Screen); });
    EXPECT_EQ(steps(), before + 1);
    const model::Item& g = *model::find_item(*tab().history().current_state().layout.pages[1].items, 12);
    EXPECT_FALSE(g.appearance.blend);
    EXPECT_EQ(item(13).appearance.blend, model::BlendMode::Screen);
    const Id gone[] = {99};
    run([&](auto& e, auto& w, auto& cx) { set_items_shadow_on(e, w, cx, gone, true); });
    EXPECT_EQ(steps(), before + 1);
}

TEST_F(ObjectEdits, TurnBringsEachSelectedItemToTheAngleAboutItsCentre) {
    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        object_edit(e, w, cx, &texts::UndoTexts::undo_move, [](doc_format::DocumentState& s) -> EditResult {
            model::find_layout_item_mut(s.layout, 11)->transform = geometry::Affine::rotate(0.7);
            return {};
        });
    });
    tab().history().selection = {10, 11, 12};
    const geometry::Point centre_before = model::item_extent(item(10)).center();
    run([](auto& e, auto& w, auto& cx) { set_object_turn(e, w, cx, 15); });
    EXPECT_EQ(last_label(), "Turn");
    for (Id id : {Id{10}, Id{11}, Id{13}}) {
        const geometry::Affine& t = item(id).transform;
        EXPECT_NEAR(std::atan2(-t.b, t.a) * 180 / std::numbers::pi, 15.0, 1e-9) << id;
    }
    const geometry::Point centre_after = item(10).transform.apply(item(10).bounds.center());
    EXPECT_NEAR(centre_after.x, centre_before.x, 1e-9);
    EXPECT_NEAR(centre_after.y, centre_before.y, 1e-9);
    const model::Item& g = *model::find_item(*tab().history().current_state().layout.pages[1].items, 12);
    EXPECT_TRUE(g.transform.is_identity());
}

TEST_F(ObjectEdits, NoFieldMovesSizesOrTurnsALockedItemOrOneOnALockedLayer) {
    struct Case {
        const char* name;
        std::function<void(model::Document&)> lock;
        Id id;
        std::size_t page;
    };
    const auto locked = [](Id id) {
        return [id](model::Document& d) { model::find_layout_item_mut(d, id)->locked = true; };
    };
    const Case cases[] = {
        {"on a locked layer",
         [](model::Document& d) {
             model::Layer layer;
             layer.id = 5;
             layer.locked = true;
             d.layers.push_back(layer);
             model::find_layout_item_mut(d, 10)->layer = 5;
         },
         10, 0},
        {"locked itself", locked(10), 10, 0},
        {"a group holding a locked item", locked(13), 12, 1},
    };
    const Edit edits[] = {
        [](auto& e, auto& w, auto& cx) { set_object_geometry(e, w, cx, selection_ids(e)[0], "geo-x", 50); },
        [](auto& e, auto& w, auto& cx) { set_object_geometry(e, w, cx, selection_ids(e)[0], "geo-y", 50); },
        [](auto& e, auto& w, auto& cx) { set_object_geometry(e, w, cx, selection_ids(e)[0], "geo-w", 50); },
        [](auto& e, auto& w, auto& cx) { set_object_geometry(e, w, cx, selection_ids(e)[0], "geo-h", 50); },
        [](auto& e, auto& w, auto& cx) { set_object_turn(e, w, cx, 30); },
    };
    for (const Case& c : cases) {
        doc_format::DocumentState state = testing::sample_state();
        c.lock(state.layout);
        open(std::move(state));
        tab().history().selection = {c.id};
        const std::size_t before = steps();
        const model::Item& shown =
            *model::find_item(*tab().history().current_state().layout.pages[c.page].items, c.id);
        const geometry::Rect box = model::item_extent(shown);
        for (const Edit& edit : edits) run(edit);
        const model::Item& after =
            *model::find_item(*tab().history().current_state().layout.pages[c.page].items, c.id);
        EXPECT_EQ(steps(), before) << c.name;
        EXPECT_EQ(model::item_extent(after), box) << c.name;
        EXPECT_TRUE(after.transform.is_identity()) << c.name;
    }
    // Beside a locked item, an unlocked one still turns.
    tab().history().selection = {12, 10};
    run([](auto& e, auto& w, auto& cx) { set_object_turn(e, w, cx, 30); });
    EXPECT_FALSE(item(10).transform.is_identity());
}

}  // namespace
}  // namespace quirel_app::editor
