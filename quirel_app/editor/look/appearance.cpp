#include "quirel_app/editor/look/appearance.hpp"

#include <array>
#include <utility>

#include "layout/compose/object_style.hpp"
#include "layout/model/item_lookup.hpp"
#include "texts/catalogue.hpp"

namespace quirel_app::editor {

namespace model = layout::model;

namespace {

model::Stroke new_stroke(model::Paint paint) {
    return model::Stroke{.paint = std::move(paint), .width = 1.0};
}

void set_stop_colour(model::Appearance& appearance, bool last, const model::Paint& paint) {
    const auto* solid = std::get_if<model::Solid>(&paint);
    if (!solid || !appearance.fill) return;
    auto* gradient = std::get_if<model::Gradient>(&*appearance.fill);
    if (!gradient || gradient->stops.empty()) return;
    (last ? gradient->stops.back() : gradient->stops.front()).color = solid->color;
}

// A linear gradient from the colour to paper, pointing up.
model::Paint gradient_from(model::ColorRef colour) {
    return model::Gradient{.kind = model::GradientKind::Linear,
                           .angle = 270.0f,
                           .stops = {{0.0f, std::move(colour)}, {1.0f, model::SwatchRef{kPaperSwatch}}}};
}

const model::ObjectStyle* find_object_style(const model::Document& document, std::string_view id) {
    for (const model::ObjectStyle& style : document.styles.objects) {
        if (style.id == id) return &style;
    }
    return nullptr;
}

// Searched on the pages first, then on the templates, left side before right.
model::Item* find_in_document(model::Document& document, model::Id id) {
    return model::find_layout_item_mut(document, id);
}

}  // namespace

model::Shadow default_shadow() {
    return model::Shadow{.on = true,
                         .x = 4.0,
                         .y = 4.0,
                         .blur = 6.0,
                         .color = model::SwatchRef{kBlackSwatch},
                         .opacity = 0.6f};
}

void copy_appearance_part(PaintTarget target, model::Appearance& appearance, model::Paint paint) {
    switch (target) {
        case PaintTarget::Fill:
            appearance.fill = std::move(paint);
            return;
        case PaintTarget::Stroke:
            if (!appearance.stroke) {
                appearance.stroke = new_stroke(std::move(paint));
                return;
            }
            if (appearance.stroke->width <= 0.0 && !std::holds_alternative<model::NoPaint>(paint)) {
                appearance.stroke->width = 1.0;
            }
            appearance.stroke->paint = std::move(paint);
            return;
        case PaintTarget::ShadowColour: {
            const auto* solid = std::get_if<model::Solid>(&paint);
            if (!solid) return;
            if (!appearance.shadow) appearance.shadow = default_shadow();
            appearance.shadow->color = solid->color;
            return;
        }
        case PaintTarget::GradientFrom:
            set_stop_colour(appearance, false, paint);
            return;
        case PaintTarget::GradientTo:
            set_stop_colour(appearance, true, paint);
            return;
    }
}

void clear_set_props(model::Appearance& appearance, const model::Appearance& style) {
    if (style.fill) appearance.fill.reset();
    if (style.stroke) appearance.stroke.reset();
    if (style.corner_radius) appearance.corner_radius.reset();
    if (style.opacity) appearance.opacity.reset();
    if (style.blend) appearance.blend.reset();
    if (style.inset) appearance.inset.reset();
    if (style.shadow) appearance.shadow.reset();
    if (style.feather) appearance.feather.reset();
    if (style.fade) appearance.fade.reset();
}

void apply_object_style(model::Document& document, std::span<const model::Id> ids,
                        std::string_view style_id) {
    const model::ObjectStyle* style = find_object_style(document, style_id);
    if (!style) return;
    const model::Appearance style_look = style->appearance;
    for (const model::Id id : ids) {
        model::Item* item = find_in_document(document, id);
        if (!item) continue;
        model::visit_objects_mut(*item, [&](model::Item& each) {
            if (model::as_group(each)) return;
            each.style = std::string(style_id);
            clear_set_props(each.appearance, style_look);
        });
    }
}

model::Appearance written_out_appearance(const model::StyleList<model::ObjectStyle>& styles,
                                         const model::Item& item) {
    const auto resolved = layout::compose::resolve_object_style(styles, item);
    model::Appearance full;
    full.corner_radius = resolved.corner_radius;
    full.feather = resolved.feather;
    full.opacity = resolved.opacity;
    full.blend = resolved.blend;
    full.fill = resolved.fill;
    full.stroke = resolved.stroke.paint
                      ? std::optional<model::Stroke>(model::Stroke{.paint = *resolved.stroke.paint,
                                                                   .width = resolved.stroke.width,
                                                                   .dash = resolved.stroke.dash,
                                                                   .start = resolved.stroke.start,
                                                                   .end = resolved.stroke.end})
                      : std::nullopt;
    if (model::as_text_frame(item)) full.inset = resolved.inset;
    model::Shadow baked_shadow = default_shadow();
    baked_shadow.on = false;
    full.shadow = resolved.shadow.value_or(baked_shadow);
    full.fade = resolved.fade ? model::Fade{.on = true,
                                            .start = resolved.fade->start,
                                            .end = resolved.fade->end,
                                            .angle = resolved.fade->angle}
                              : model::Fade{.on = false, .start = 0.0f, .end = 1.0f, .angle = 0.0};
    return full;
}

void detach_style_in_groups(std::vector<model::Item>& items, std::string_view style_id,
                            const model::Document& before) {
    for (model::Item& item : items) {
        if (item.style && *item.style == style_id) {
            model::Appearance full = written_out_appearance(before.styles.objects, item);
            // What a written-out look leaves unset stays the item's own.
            full.wrap = item.appearance.wrap;
            if (!full.inset) full.inset = item.appearance.inset;
            item.appearance = std::move(full);
            item.style.reset();
        }
        if (model::Group* group = model::as_group(item))
            detach_style_in_groups(group->items, style_id, before);
    }
}

model::Paint switch_paint_kind(const model::Paint& paint, bool gradient) {
    if (gradient) {
        if (const auto* solid = std::get_if<model::Solid>(&paint)) return gradient_from(solid->color);
        if (std::holds_alternative<model::NoPaint>(paint))
            return gradient_from(model::SwatchRef{kBlackSwatch});
        return paint;
    }
    if (const auto* from = std::get_if<model::Gradient>(&paint)) {
        if (from->stops.empty()) return model::NoPaint{};
        return model::Solid{.color = from->stops.front().color, .tint = 1.0f};
    }
    return paint;
}

std::string style_display_name(std::string_view id, std::string_view stored_name) {
    using Text = std::string_view texts::Catalogue::*;
    static constexpr std::array<std::pair<std::string_view, Text>, 14> built_in{{
        {"basic", &texts::Catalogue::style_name_basic},
        {"body", &texts::Catalogue::style_name_body},
        {"h1", &texts::Catalogue::style_name_h1},
        {"h2", &texts::Catalogue::style_name_h2},
        {"caption", &texts::Catalogue::style_name_caption},
        {"quote", &texts::Catalogue::style_name_quote},
        {"list", &texts::Catalogue::style_name_list},
        {"toc-title", &texts::Catalogue::style_name_toc_title},
        {"toc1", &texts::Catalogue::style_name_toc1},
        {"toc2", &texts::Catalogue::style_name_toc2},
        {"toc3", &texts::Catalogue::style_name_toc3},
        {"accent", &texts::Catalogue::style_name_accent},
        {"bold", &texts::Catalogue::style_name_bold},
        {"italic", &texts::Catalogue::style_name_italic},
    }};
    for (const auto& [built_in_id, text] : built_in) {
        if (built_in_id == id) return std::string(texts::current_texts<texts::Catalogue>().*text);
    }
    return std::string(stored_name);
}

}  // namespace quirel_app::editor
