#include "quirel_app/editor/items/item_changes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "layout/model/item_lookup.hpp"

namespace quirel_app::editor::items {
namespace {

namespace model = layout::model;

model::Item item_of(model::Id id, model::ItemKind kind) {
    model::Item item;
    item.id = id;
    item.kind = std::move(kind);
    return item;
}
model::Item text_frame() {
    model::TextFrame frame;
    frame.story = 7;
    return item_of(1, frame);
}
model::Item picture_frame() {
    model::ImageFrame frame;
    frame.offset = {5, 6};
    frame.scale = 2.0;
    return item_of(2, frame);
}
model::Item shape() {
    return item_of(3, model::Shape{model::Rectangle{}});
}
model::Item with_look(model::Item item, std::function<void(model::Appearance&)> set) {
    set(item.appearance);
    return item;
}
model::Appearance look_of(std::function<void(model::Appearance&)> set) {
    model::Appearance look;
    set(look);
    return look;
}
model::Item with_path(model::PathText path = {}) {
    model::Item item = text_frame();
    std::get<model::TextFrame>(item.kind).path = path;
    return item;
}

model::Paint swatch(std::uint64_t id, float tint = 1.0f) {
    return model::Solid{.color = model::SwatchRef{id}, .tint = tint};
}
model::Paint gradient() {
    return model::Gradient{.kind = model::GradientKind::Linear,
                           .angle = 0.0f,
                           .stops = {{0.0f, model::SwatchRef{2}}, {1.0f, model::SwatchRef{3}}}};
}
model::Shadow shadow(bool on, double x, float opacity) {
    model::Shadow out = default_shadow();
    out.on = on;
    out.x = x;
    out.opacity = opacity;
    return out;
}

struct Case {
    const char* name;
    model::Item before;
    ItemChange change;
    model::Item after;
};

TEST(ItemChanges, EachWritesOnlyWhatItOwns) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const model::Stroke blue_dashed{.paint = swatch(5), .width = 2.0, .dash = model::DashStyle::Dashed};
    const model::Stroke gradient_outline{.paint = gradient(), .width = 0.0};
    const model::Stroke no_outline_0{.paint = model::NoPaint{}, .width = 0.0};
    const model::Stroke black_half{.paint = swatch(1), .width = 0.5};
    auto frame_with = [](std::function<void(model::TextFrame&)> set) {
        model::Item item = text_frame();
        set(std::get<model::TextFrame>(item.kind));
        return item;
    };
    layout::compose::ResolvedAppearance red_fill_blue_outline;
    red_fill_blue_outline.fill = swatch(4);
    red_fill_blue_outline.stroke = {.paint = swatch(5), .width = 2.0, .dash = model::DashStyle::Dashed};
    layout::compose::ResolvedAppearance outline_only;
    outline_only.stroke = {.paint = swatch(5), .width = 0.0};

    const Case cases[] = {
        {"columns on a text frame", text_frame(), frame_columns_change(3),
         frame_with([](auto& f) { f.columns = 3; })},
        {"columns skip shapes", shape(), frame_columns_change(3), shape()},
        {"gutter", text_frame(), frame_gutter_change(20), frame_with([](auto& f) { f.gutter = 20; })},
        {"vertical centre", text_frame(), vertical_center_change(),
         frame_with([](auto& f) { f.vertical = model::VerticalAlign::Center; })},
        {"taller frame", text_frame(), auto_height_change(), frame_with([](auto& f) { f.auto_height = true; })},
        {"path start 1.7 keeps 1", with_path(), path_text_change([](auto& p) { p.start = 1.7; }),
         with_path({.start = 1.0})},
        {"path shift -5000 keeps -1000", with_path(), path_text_change([](auto& p) { p.shift = -5000; }),
         with_path({.shift = -1000})},
        {"path start not a number keeps 0", with_path({.start = 0.5}),
         path_text_change([nan](auto& p) { p.start = nan; }), with_path()},
        {"path change needs a path", text_frame(), path_text_change([](auto& p) { p.flip = true; }),
         text_frame()},
        {"shadow-x 10 mm without a shadow", shape(), shadow_field_change(ShadowField::X, 28.34645669291339),
         with_look(shape(), [](auto& a) { a.shadow = shadow(true, 28.34645669291339, 0.6f); })},
        {"shadow blur 600 stores 500", shape(), shadow_field_change(ShadowField::Blur, 600),
         with_look(shape(), [](auto& a) { a.shadow = default_shadow(), a.shadow->blur = 500; })},
        {"shadow strength 150 % stores 1", shape(), shadow_field_change(ShadowField::Opacity, 150),
         with_look(shape(), [](auto& a) { a.shadow = shadow(true, 4, 1.0f); })},
        {"x typed while off stays off",
         with_look(shape(), [](auto& a) { a.shadow = shadow(false, 4, 0.6f); }),
         shadow_field_change(ShadowField::X, 9),
         with_look(shape(), [](auto& a) { a.shadow = shadow(false, 9, 0.6f); })},
        {"strength 0 is kept as typed", shape(), shadow_field_change(ShadowField::Opacity, 0),
         with_look(shape(), [](auto& a) { a.shadow = shadow(true, 4, 0.0f); })},
        {"shadow on over opacity 0", with_look(shape(), [](auto& a) { a.shadow = shadow(false, 7, 0.0f); }),
         shadow_on_change(true), with_look(shape(), [](auto& a) { a.shadow = shadow(true, 7, 0.6f); })},
        {"shadow on without a shadow", shape(), shadow_on_change(true),
         with_look(shape(), [](auto& a) { a.shadow = default_shadow(); })},
        {"shadow off keeps the rest", with_look(shape(), [](auto& a) { a.shadow = shadow(true, 7, 0.3f); }),
         shadow_on_change(false), with_look(shape(), [](auto& a) { a.shadow = shadow(false, 7, 0.3f); })},
        {"blend", shape(), blend_change(model::BlendMode::Multiply),
         with_look(shape(), [](auto& a) { a.blend = model::BlendMode::Multiply; })},
        {"wrap distance without wrap leaves the mode None", shape(), wrap_offset_change(5),
         with_look(shape(), [](auto& a) { a.wrap = model::Wrap{model::WrapMode::None, {5, 5, 5, 5}}; })},
        {"wrap distance keeps the mode",
         with_look(shape(), [](auto& a) { a.wrap = model::Wrap{model::WrapMode::Jump, {1, 2, 3, 4}}; }),
         wrap_offset_change(5),
         with_look(shape(), [](auto& a) { a.wrap = model::Wrap{model::WrapMode::Jump, {5, 5, 5, 5}}; })},
        {"box wrap without wrap gets 8 pt", shape(), wrap_mode_change(model::WrapMode::BoundingBox),
         with_look(shape(), [](auto& a) { a.wrap = model::Wrap{model::WrapMode::BoundingBox, {8, 8, 8, 8}}; })},
        {"wrap mode keeps offsets with a side at 2",
         with_look(shape(), [](auto& a) { a.wrap = model::Wrap{model::WrapMode::None, {2, 0, 0, 0}}; }),
         wrap_mode_change(model::WrapMode::Contour),
         with_look(shape(), [](auto& a) { a.wrap = model::Wrap{model::WrapMode::Contour, {2, 0, 0, 0}}; })},
        {"wrap mode none keeps zero offsets", shape(), wrap_mode_change(model::WrapMode::None),
         with_look(shape(), [](auto& a) { a.wrap = model::Wrap{}; })},
        {"inset", text_frame(), inset_change(6),
         with_look(text_frame(), [](auto& a) { a.inset = model::Insets::all(6); })},
        {"fill", shape(), fill_change(swatch(4)), with_look(shape(), [&](auto& a) { a.fill = swatch(4); })},
        {"tint on an own solid fill", with_look(shape(), [&](auto& a) { a.fill = swatch(4); }), tint_change(0.3f),
         with_look(shape(), [&](auto& a) { a.fill = swatch(4, 0.3f); })},
        {"tint needs an own fill", shape(), tint_change(0.3f), shape()},
        {"gradient kind needs an own gradient", shape(), gradient_kind_change(model::GradientKind::Radial),
         shape()},
        {"gradient kind", with_look(shape(), [&](auto& a) { a.fill = gradient(); }),
         gradient_kind_change(model::GradientKind::Radial), with_look(shape(), [&](auto& a) {
             a.fill = gradient();
             std::get<model::Gradient>(*a.fill).kind = model::GradientKind::Radial;
         })},
        {"gradient angle skips solid fills", with_look(shape(), [&](auto& a) { a.fill = swatch(4); }),
         gradient_angle_change(90), with_look(shape(), [&](auto& a) { a.fill = swatch(4); })},
        {"outline width 0 without outline", shape(), stroke_width_change(0),
         with_look(shape(), [&](auto& a) { a.stroke = no_outline_0; })},
        {"outline width 0.5 without outline", shape(), stroke_width_change(0.5),
         with_look(shape(), [&](auto& a) { a.stroke = black_half; })},
        {"outline width keeps a gradient", with_look(shape(), [&](auto& a) { a.stroke = gradient_outline; }),
         stroke_width_change(3), with_look(shape(), [&](auto& a) {
             a.stroke = gradient_outline;
             a.stroke->width = 3;
         })},
        {"dash without outline", shape(), dash_change(model::DashStyle::Dotted),
         with_look(shape(), [](auto& a) {
             a.stroke = model::Stroke{.paint = model::NoPaint{}, .width = 1.0, .dash = model::DashStyle::Dotted};
         })},
        {"end arrowhead without outline", shape(), arrowhead_change(true, model::Arrowhead::Bar),
         with_look(shape(), [](auto& a) {
             a.stroke = model::Stroke{.paint = model::NoPaint{}, .width = 1.0, .end = model::Arrowhead::Bar};
         })},
        {"start arrowhead keeps the rest", with_look(shape(), [&](auto& a) { a.stroke = blue_dashed; }),
         arrowhead_change(false, model::Arrowhead::Open), with_look(shape(), [&](auto& a) {
             a.stroke = blue_dashed;
             a.stroke->start = model::Arrowhead::Open;
         })},
        {"corner radius", shape(), corner_radius_change(4),
         with_look(shape(), [](auto& a) { a.corner_radius = 4; })},
        {"opacity", shape(), opacity_change(0.5f), with_look(shape(), [](auto& a) { a.opacity = 0.5f; })},
        {"chosen colour to the outline", shape(), part_colour_change(PaintTarget::Stroke, model::Process{}),
         with_look(shape(), [](auto& a) {
             a.stroke = model::Stroke{.paint = model::Solid{.color = model::Color{model::Process{}}}, .width = 1};
         })},
        {"swatch to the shadow", shape(), part_swatch_change(PaintTarget::ShadowColour, 6),
         with_look(shape(), [](auto& a) {
             a.shadow = default_shadow();
             a.shadow->color = model::SwatchRef{6};
         })},
        {"no colour to the fill", shape(), part_no_colour_change(PaintTarget::Fill),
         with_look(shape(), [](auto& a) { a.fill = model::NoPaint{}; })},
        {"boxed change", shape(), boxed_item_change([](model::Item& i) { i.appearance.feather = 6; }),
         with_look(shape(), [](auto& a) { a.feather = 6; })},
        {"look reset hides the style's fill", shape(), look_reset_change(), with_look(shape(), [](auto& a) {
             a.fill = model::NoPaint{};
             a.stroke = default_new_outline();
         })},
        {"swap a red fill and a blue dashed outline", shape(), fill_stroke_swap_change(red_fill_blue_outline),
         with_look(shape(), [&](auto& a) {
             a.fill = swatch(5);
             a.stroke = model::Stroke{.paint = swatch(4), .width = 2.0, .dash = model::DashStyle::Dashed};
         })},
        {"swap an outline without fill", with_look(shape(), [&](auto& a) { a.stroke = blue_dashed; }),
         fill_stroke_swap_change(outline_only), with_look(shape(), [&](auto& a) { a.fill = swatch(5); })},
        {"lock", shape(), lock_change(), [] {
             model::Item item = shape();
             item.locked = true;
             return item;
         }()},
        {"picked look copies unset values too",
         with_look(shape(), [&](auto& a) { a.fill = swatch(4), a.opacity = 0.5f, a.feather = 3; }),
         picked_look_change(look_of([&](auto& a) { a.stroke = blue_dashed, a.corner_radius = 2; })),
         with_look(shape(), [&](auto& a) { a.stroke = blue_dashed, a.corner_radius = 2, a.feather = 3; })},
        {"link", shape(), link_change(model::UrlLink{"https://folvane.example"}), [] {
             model::Item item = shape();
             item.link = model::UrlLink{"https://folvane.example"};
             return item;
         }()},
        {"object style clears what the style sets",
         with_look(shape(), [&](auto& a) { a.fill = swatch(4), a.opacity = 0.5f, a.wrap = model::Wrap{}; }),
         object_style_change("frame", look_of([](auto& a) { a.fill = swatch(2), a.wrap = model::Wrap{}; })), [&] {
             model::Item item = with_look(shape(), [](auto& a) { a.opacity = 0.5f, a.wrap = model::Wrap{}; });
             item.style = "frame";
             return item;
         }()},
        {"style overrides clear", with_look(shape(), [&](auto& a) { a.fill = swatch(4), a.opacity = 0.5f; }),
         style_overrides_clear_change(look_of([](auto& a) { a.opacity = 1.0f; })),
         with_look(shape(), [&](auto& a) { a.fill = swatch(4); })},
        {"picture placed", picture_frame(), picture_place_change(9), [] {
             model::Item item = picture_frame();
             auto& frame = std::get<model::ImageFrame>(item.kind);
             frame.asset = 9, frame.fit = model::ImageFit::FillProportionally, frame.offset = {};
             return item;
         }()},
        {"picture fit keeps the scale", picture_frame(), picture_fit_change(model::ImageFit::Center), [] {
             model::Item item = picture_frame();
             auto& frame = std::get<model::ImageFrame>(item.kind);
             frame.fit = model::ImageFit::Center, frame.offset = {};
             return item;
         }()},
        {"picture changes skip text frames", text_frame(), picture_fit_change(model::ImageFit::Center),
         text_frame()},
    };
    for (const Case& c : cases) {
        model::Item item = c.before;
        c.change(item);
        EXPECT_EQ(item, c.after) << c.name;
    }
    model::Item not_a_number = shape();
    stroke_width_change(nan)(not_a_number);
    EXPECT_TRUE(std::holds_alternative<model::NoPaint>(not_a_number.appearance.stroke->paint));
}

TEST(ItemChanges, GroupsAreWalkedButNeverWritten) {
    model::Document document;
    const model::Item group = item_of(10, model::Group{{text_frame(), picture_frame(), shape()}});
    const model::Item untouched = group;
    document.pages.push_back(model::Page{});
    document.pages.make_mut(0).items.make_mut().push_back(group);
    const model::Id ids[] = {10, 99};
    change_items(document, ids, blend_change(model::BlendMode::Screen));
    change_items(document, ids, frame_columns_change(2));
    change_items(document, ids, lock_change());
    const model::Item& changed = (*document.pages[0].items)[0];
    EXPECT_EQ(changed.appearance, untouched.appearance);
    EXPECT_FALSE(changed.locked);
    const auto& children = std::get<model::Group>(changed.kind).items;
    for (const model::Item& child : children) {
        EXPECT_EQ(child.appearance.blend, model::BlendMode::Screen);
        EXPECT_TRUE(child.locked);
    }
    EXPECT_EQ(std::get<model::TextFrame>(children[0].kind).columns, 2);
    EXPECT_EQ(std::get<model::ImageFrame>(children[1].kind),
              std::get<model::ImageFrame>(picture_frame().kind));
}

}  // namespace
}  // namespace quirel_app::editor::items
