#include "quirel_app/editor/items/item_changes.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "layout/compose/appearance_normalize.hpp"
#include "layout/model/item_lookup.hpp"

namespace quirel_app::editor::items {

namespace model = layout::model;

namespace {

constexpr double kMostPathShift = 1000.0;
constexpr double kWrapOffsetWhenSwitchedOn = 8.0;
constexpr float kShadowOpacityWhenSwitchedOn = 0.6f;

ItemChange skipping_groups(std::function<void(model::Appearance&)> change) {
    return [change = std::move(change)](Item& item) {
        if (!model::as_group(item)) change(item.appearance);
    };
}

ItemChange on_text_frames(std::function<void(model::TextFrame&)> change) {
    return [change = std::move(change)](Item& item) {
        if (model::TextFrame* frame = model::as_text_frame(item)) change(*frame);
    };
}

ItemChange on_picture_frames(std::function<void(model::ImageFrame&)> change) {
    return [change = std::move(change)](Item& item) {
        if (auto* frame = std::get_if<model::ImageFrame>(&item.kind)) change(*frame);
    };
}

double finite_or_zero(double value) {
    return std::isnan(value) ? 0.0 : value;
}

model::Gradient* own_gradient(model::Appearance& appearance) {
    return appearance.fill ? std::get_if<model::Gradient>(&*appearance.fill) : nullptr;
}

model::Paint solid(model::ColorRef colour) {
    return model::Solid{.color = std::move(colour), .tint = 1.0f};
}

}  // namespace

model::Stroke default_new_outline() {
    return model::Stroke{.paint = solid(model::SwatchRef{kBlackSwatch}), .width = 1.0};
}

void change_items(model::Document& document, std::span<const model::Id> ids, const ItemChange& change) {
    for (const model::Id id : ids) {
        if (Item* item = model::find_layout_item_mut(document, id)) model::visit_objects_mut(*item, change);
    }
}

ItemChange text_frame_change(std::function<void(model::TextFrame&)> change) {
    return on_text_frames(std::move(change));
}

ItemChange frame_columns_change(std::uint16_t columns) {
    return on_text_frames([columns](model::TextFrame& frame) { frame.columns = columns; });
}

ItemChange frame_gutter_change(double gutter) {
    return on_text_frames([gutter](model::TextFrame& frame) { frame.gutter = gutter; });
}

ItemChange frame_vertical_change(model::VerticalAlign vertical) {
    return on_text_frames([vertical](model::TextFrame& frame) { frame.vertical = vertical; });
}

ItemChange path_text_change(std::function<void(model::PathText&)> change) {
    return on_text_frames([change = std::move(change)](model::TextFrame& frame) {
        if (!frame.path) return;
        change(*frame.path);
        frame.path->start = std::clamp(finite_or_zero(frame.path->start), 0.0, 1.0);
        frame.path->shift = std::clamp(finite_or_zero(frame.path->shift), -kMostPathShift, kMostPathShift);
    });
}

ItemChange auto_height_change() {
    return on_text_frames([](model::TextFrame& frame) { frame.auto_height = true; });
}

ItemChange vertical_center_change() {
    return frame_vertical_change(model::VerticalAlign::Center);
}

ItemChange shadow_field_change(ShadowField field, double value) {
    return skipping_groups([field, value](model::Appearance& look) {
        model::Shadow shadow = look.shadow.value_or(default_shadow());
        switch (field) {
            case ShadowField::X:
                shadow.x = value;
                break;
            case ShadowField::Y:
                shadow.y = value;
                break;
            case ShadowField::Blur:
                shadow.blur = value;
                break;
            case ShadowField::Opacity:
                shadow.opacity = static_cast<float>(value / 100.0);
                break;
        }
        look.shadow = layout::compose::normalize_shadow(shadow).value_or(shadow);
    });
}

ItemChange shadow_on_change(bool on) {
    return skipping_groups([on](model::Appearance& look) {
        model::Shadow shadow = look.shadow.value_or(default_shadow());
        shadow.on = on;
        if (on && !layout::compose::normalize_shadow(shadow)) shadow.opacity = kShadowOpacityWhenSwitchedOn;
        look.shadow = shadow;
    });
}

ItemChange blend_change(model::BlendMode blend) {
    return skipping_groups([blend](model::Appearance& look) { look.blend = blend; });
}

// An item without wrap gets one of mode None: the gap waits for a mode to be chosen.
ItemChange wrap_offset_change(double offset) {
    return skipping_groups([offset](model::Appearance& look) {
        const model::WrapMode mode = look.wrap ? look.wrap->mode : model::WrapMode::None;
        look.wrap = model::Wrap{.mode = mode, .offset = model::Insets::all(offset)};
    });
}

ItemChange wrap_mode_change(model::WrapMode mode) {
    return skipping_groups([mode](model::Appearance& look) {
        model::Wrap wrap = look.wrap.value_or(model::Wrap{});
        if (mode != model::WrapMode::None && wrap.offset == model::Insets::all(0.0)) {
            wrap.offset = model::Insets::all(kWrapOffsetWhenSwitchedOn);
        }
        wrap.mode = mode;
        look.wrap = wrap;
    });
}

ItemChange inset_change(double inset) {
    return skipping_groups([inset](model::Appearance& look) { look.inset = model::Insets::all(inset); });
}

ItemChange fill_change(model::Paint paint) {
    return skipping_groups([paint = std::move(paint)](model::Appearance& look) { look.fill = paint; });
}

ItemChange gradient_kind_change(model::GradientKind kind) {
    return skipping_groups([kind](model::Appearance& look) {
        if (model::Gradient* gradient = own_gradient(look)) gradient->kind = kind;
    });
}

ItemChange gradient_angle_change(float angle) {
    return skipping_groups([angle](model::Appearance& look) {
        if (model::Gradient* gradient = own_gradient(look)) gradient->angle = angle;
    });
}

ItemChange tint_change(float tint) {
    return skipping_groups([tint](model::Appearance& look) {
        if (!look.fill) return;
        if (auto* own = std::get_if<model::Solid>(&*look.fill)) own->tint = tint;
    });
}

ItemChange stroke_width_change(double width) {
    return skipping_groups([width](model::Appearance& look) {
        model::Stroke stroke = look.stroke.value_or(model::Stroke{.paint = model::NoPaint{}});
        if (std::holds_alternative<model::NoPaint>(stroke.paint)) {
            stroke.paint =
                width > 0.0 ? solid(model::SwatchRef{kBlackSwatch}) : model::Paint{model::NoPaint{}};
        }
        stroke.width = width;
        look.stroke = std::move(stroke);
    });
}

ItemChange dash_change(model::DashStyle dash) {
    return skipping_groups([dash](model::Appearance& look) {
        if (!look.stroke) look.stroke = model::Stroke{.paint = model::NoPaint{}, .width = 1.0};
        look.stroke->dash = dash;
    });
}

ItemChange arrowhead_change(bool end, model::Arrowhead arrowhead) {
    return skipping_groups([end, arrowhead](model::Appearance& look) {
        if (!look.stroke) look.stroke = model::Stroke{.paint = model::NoPaint{}, .width = 1.0};
        (end ? look.stroke->end : look.stroke->start) = arrowhead;
    });
}

ItemChange corner_radius_change(double radius) {
    return skipping_groups([radius](model::Appearance& look) { look.corner_radius = radius; });
}

ItemChange opacity_change(float opacity) {
    return skipping_groups([opacity](model::Appearance& look) { look.opacity = opacity; });
}

ItemChange part_colour_change(PaintTarget target, model::Color colour) {
    return skipping_groups([target, paint = solid(std::move(colour))](model::Appearance& look) {
        copy_appearance_part(target, look, paint);
    });
}

ItemChange part_swatch_change(PaintTarget target, std::uint64_t swatch) {
    return skipping_groups([target, paint = solid(model::SwatchRef{swatch})](model::Appearance& look) {
        copy_appearance_part(target, look, paint);
    });
}

ItemChange part_no_colour_change(PaintTarget target) {
    return skipping_groups(
        [target](model::Appearance& look) { copy_appearance_part(target, look, model::NoPaint{}); });
}

ItemChange boxed_item_change(ItemChange change) {
    return [change = std::move(change)](Item& item) {
        if (!model::as_group(item)) change(item);
    };
}

ItemChange look_reset_change() {
    return skipping_groups([](model::Appearance& look) {
        look.fill = model::NoPaint{};
        look.stroke = default_new_outline();
    });
}

ItemChange fill_stroke_swap_change(layout::compose::ResolvedAppearance look) {
    return skipping_groups([look = std::move(look)](model::Appearance& own) {
        own.fill = look.stroke.paint;
        if (!look.fill) {
            own.stroke.reset();
            return;
        }
        own.stroke = model::Stroke{.paint = *look.fill,
                                   .width = look.stroke.width > 0.0 ? look.stroke.width : 1.0,
                                   .dash = look.stroke.dash,
                                   .start = look.stroke.start,
                                   .end = look.stroke.end};
    });
}

ItemChange lock_change() {
    return [](Item& item) {
        if (!model::as_group(item)) item.locked = true;
    };
}

ItemChange picked_look_change(model::Appearance picked) {
    return skipping_groups([picked = std::move(picked)](model::Appearance& look) {
        look.fill = picked.fill;
        look.stroke = picked.stroke;
        look.opacity = picked.opacity;
        look.corner_radius = picked.corner_radius;
    });
}

ItemChange link_change(std::optional<model::Link> link) {
    return [link = std::move(link)](Item& item) {
        if (!model::as_group(item)) item.link = link;
    };
}

ItemChange object_style_change(std::string name, model::Appearance style) {
    return [name = std::move(name), style = std::move(style)](Item& item) {
        if (model::as_group(item)) return;
        item.style = name;
        clear_set_props(item.appearance, style);
    };
}

ItemChange style_overrides_clear_change(model::Appearance style) {
    return skipping_groups(
        [style = std::move(style)](model::Appearance& look) { clear_set_props(look, style); });
}

ItemChange picture_place_change(model::Id picture) {
    return on_picture_frames([picture](model::ImageFrame& frame) {
        frame.asset = picture;
        frame.fit = model::ImageFit::FillProportionally;
        frame.offset = {};
    });
}

ItemChange picture_fit_change(model::ImageFit fit) {
    return on_picture_frames([fit](model::ImageFrame& frame) {
        frame.fit = fit;
        frame.offset = {};
    });
}

}  // namespace quirel_app::editor::items
