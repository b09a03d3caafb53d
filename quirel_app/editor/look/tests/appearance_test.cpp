#include "quirel_app/editor/look/appearance.hpp"

#include <gtest/gtest.h>

#include "layout/compose/object_style.hpp"
#include "layout/model/item_lookup.hpp"

namespace quirel_app::editor {
namespace {

namespace model = layout::model;

model::Paint swatch(std::uint64_t id, float tint = 1.0f) {
    return model::Solid{.color = model::SwatchRef{id}, .tint = tint};
}
model::Paint two_stops() {
    return model::Gradient{.stops = {{0.0f, model::SwatchRef{2}}, {1.0f, model::SwatchRef{3}}}};
}

TEST(Appearance, CopyAppearancePartByTarget) {
    struct Case {
        const char* name;
        PaintTarget target;
        model::Appearance before;
        model::Paint paint;
        model::Appearance after;
    };
    auto look = [](auto set) {
        model::Appearance out;
        set(out);
        return out;
    };
    const Case cases[] = {
        {"colour as a new stroke", PaintTarget::Stroke, {}, swatch(4), look([](auto& a) {
             a.stroke = model::Stroke{.paint = swatch(4), .width = 1.0};
         })},
        {"no colour as a new stroke", PaintTarget::Stroke, {}, model::NoPaint{}, look([](auto& a) {
             a.stroke = model::Stroke{.paint = model::NoPaint{}, .width = 1.0};
         })},
        {"width 0 gets 1 with a colour", PaintTarget::Stroke,
         look([](auto& a) { a.stroke = model::Stroke{.paint = swatch(4), .width = 0.0}; }), swatch(5),
         look([](auto& a) { a.stroke = model::Stroke{.paint = swatch(5), .width = 1.0}; })},
        {"width 0 stays with no colour", PaintTarget::Stroke,
         look([](auto& a) { a.stroke = model::Stroke{.paint = swatch(4), .width = 0.0}; }), model::NoPaint{},
         look([](auto& a) { a.stroke = model::Stroke{.paint = model::NoPaint{}, .width = 0.0}; })},
        {"shadow colour creates a shadow", PaintTarget::ShadowColour, {}, swatch(6, 0.5f), look([](auto& a) {
             a.shadow = default_shadow();
             a.shadow->color = model::SwatchRef{6};
         })},
        {"shadow colour ignores no colour", PaintTarget::ShadowColour, {}, model::NoPaint{}, {}},
        {"shadow colour ignores gradients", PaintTarget::ShadowColour, {}, two_stops(), {}},
        {"last stop", PaintTarget::GradientTo, look([](auto& a) { a.fill = two_stops(); }), swatch(7),
         look([](auto& a) {
             a.fill = two_stops();
             std::get<model::Gradient>(*a.fill).stops[1].color = model::SwatchRef{7};
         })},
        {"stop on a solid fill", PaintTarget::GradientFrom, look([](auto& a) { a.fill = swatch(4); }),
         swatch(7), look([](auto& a) { a.fill = swatch(4); })},
        {"stop without a fill", PaintTarget::GradientFrom, {}, swatch(7), {}},
        {"stop of a gradient without stops", PaintTarget::GradientFrom,
         look([](auto& a) { a.fill = model::Gradient{}; }), swatch(7),
         look([](auto& a) { a.fill = model::Gradient{}; })},
        {"fill", PaintTarget::Fill, look([](auto& a) { a.fill = two_stops(); }), model::NoPaint{},
         look([](auto& a) { a.fill = model::NoPaint{}; })},
    };
    for (const Case& c : cases) {
        model::Appearance appearance = c.before;
        copy_appearance_part(c.target, appearance, c.paint);
        EXPECT_EQ(appearance, c.after) << c.name;
    }
}

TEST(Appearance, SwitchPaintKindThereAndBack) {
    const model::Paint gradient = switch_paint_kind(swatch(5, 0.5f), true);
    EXPECT_EQ(
        gradient,
        (model::Paint{model::Gradient{.kind = model::GradientKind::Linear,
                                      .angle = 270.0f,
                                      .stops = {{0.0f, model::SwatchRef{5}}, {1.0f, model::SwatchRef{0}}}}}));
    EXPECT_EQ(switch_paint_kind(gradient, false), swatch(5));
    EXPECT_EQ(std::get<model::Gradient>(switch_paint_kind(model::NoPaint{}, true)).stops[0].color,
              (model::ColorRef{model::SwatchRef{1}}));
    EXPECT_EQ(switch_paint_kind(model::Gradient{}, false), (model::Paint{model::NoPaint{}}));
    EXPECT_EQ(switch_paint_kind(gradient, true), gradient);
}

model::Item shape(model::Id id) {
    model::Item item;
    item.id = id;
    item.kind = model::Shape{model::Rectangle{}};
    return item;
}

model::Document styled_document() {
    model::Document document;
    model::ObjectStyle base;
    base.id = "base";
    base.appearance.fill = swatch(4);
    base.appearance.shadow = default_shadow();
    model::ObjectStyle frame;
    frame.id = "frame";
    frame.based_on = "base";
    frame.appearance.opacity = 0.5f;
    frame.appearance.wrap = model::Wrap{model::WrapMode::Jump, model::Insets::all(3)};
    document.styles.objects = {base, frame};
    model::Item group;
    group.id = 10;
    group.kind = model::Group{{shape(11), shape(12)}};
    model::Item single = shape(13);
    single.appearance.opacity = 0.9f;
    single.appearance.corner_radius = 2;
    single.appearance.wrap = model::Wrap{};
    document.pages.push_back(model::Page{});
    document.pages.make_mut(0).items.make_mut() = {group, single};
    return document;
}

TEST(Appearance, ApplyObjectStyleStylesMembersAndKeepsOtherOverrides) {
    model::Document document = styled_document();
    const model::Document before = document;
    const model::Id ids[] = {10, 13, 99};
    apply_object_style(document, ids, "missing");
    EXPECT_EQ(document, before);

    apply_object_style(document, ids, "frame");
    const auto& items = *document.pages[0].items;
    EXPECT_FALSE(items[0].style);
    for (const model::Item& member : std::get<model::Group>(items[0].kind).items)
        EXPECT_EQ(member.style, "frame");
    EXPECT_EQ(items[1].style, "frame");
    EXPECT_FALSE(items[1].appearance.opacity);
    EXPECT_EQ(items[1].appearance.corner_radius, 2);
    EXPECT_EQ(items[1].appearance.wrap, model::Wrap{});
}

TEST(Appearance, DeletedStyleLeavesItsItemsLookingTheSame) {
    model::Document document = styled_document();
    const model::Id ids[] = {10, 13};
    apply_object_style(document, ids, "frame");
    const model::Document before = document;
    auto& items = document.pages.make_mut(0).items.make_mut();
    detach_style_in_groups(items, "frame", before);
    document.styles.objects.pop_back();

    std::vector<const model::Item*> was;
    std::vector<const model::Item*> now;
    for (const model::Item& item : *before.pages[0].items) model::collect_items(item, was);
    for (const model::Item& item : items) model::collect_items(item, now);
    ASSERT_EQ(was.size(), now.size());
    for (std::size_t i = 0; i < was.size(); ++i) {
        if (model::as_group(*was[i])) continue;
        EXPECT_FALSE(now[i]->style);
        EXPECT_EQ(now[i]->appearance.wrap, was[i]->appearance.wrap);
        auto look = layout::compose::resolve_object_style(document.styles.objects, *now[i]);
        const auto looked = layout::compose::resolve_object_style(before.styles.objects, *was[i]);
        look.wrap = looked.wrap;  // the wrap is never baked
        EXPECT_EQ(look, looked) << i;
    }
}

TEST(Appearance, StyleDisplayName) {
    EXPECT_EQ(style_display_name("h1", "Renamed"), "Title");
    EXPECT_EQ(style_display_name("toc-title", ""), "Contents title");
    EXPECT_EQ(style_display_name("italic", "x"), "Italic");
    EXPECT_EQ(style_display_name("H1", "Mine"), "Mine");
    EXPECT_EQ(style_display_name("", "Unnamed"), "Unnamed");
}

}  // namespace
}  // namespace quirel_app::editor
