#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "color_management/screen_colors.hpp"
#include "gui/div.hpp"
#include "gui_kit/theme.hpp"
#include "layout/model/swatch_label.hpp"
#include "quirel_app/editor/actions/catalogue.hpp"
#include "quirel_app/editor/design/text_controls.hpp"
#include "quirel_app/editor/inspector/design_groups.hpp"
#include "quirel_app/editor/inspector/toggles.hpp"
#include "quirel_app/editor/text/text_attributes.hpp"
#include "quirel_app/editor/widgets/chips.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "quirel_app/editor/widgets/text_tooltip.hpp"
#include "texts/catalogue.hpp"
#include "texts/lookup.hpp"
#include "ui/focus.hpp"
#include "ui/interface_mode.hpp"
#include "ui/palette.hpp"

namespace quirel_app::editor::inspector {
namespace {

using layout::model::Caps;
using layout::model::CharProps;
using layout::model::Position;
using texts::Catalogue;

gui::Div wrapping_row(float gap) {
    return gui::div().flex_row().items_center().flex_wrap().gap(gui::px(gap));
}

// 0 none, 1 all capitals, 2 small capitals.
std::uint8_t capitals_of(Caps caps) {
    switch (caps) {
        case Caps::Normal:
            return 0;
        case Caps::AllCaps:
            return 1;
        case Caps::SmallCaps:
        case Caps::AllSmallCaps:
            return 2;
    }
    return 0;
}

design::NumChange limited(double low, double high, design::NumChange send) {
    return [low, high, send = std::move(send)](double value, gui::Window& window, gui::App& app) {
        send(std::clamp(value, low, high), window, app);
    };
}

CharSetter look_setter(design::TextLook look) {
    return [look](CharProps& props, bool on) { design::set_text_look(props, look, on); };
}

}  // namespace

std::vector<ShownSwatch> shown_swatches(const layout::model::SwatchBook& book) {
    std::vector<ShownSwatch> out;
    const auto add = [&](const layout::model::Swatch& swatch) {
        const auto rgb = color_management::display_rgb(swatch.color);
        out.push_back({swatch.id, layout::model::swatch_label(swatch),
                       gui::Rgba{rgb.r / 255.0f, rgb.g / 255.0f, rgb.b / 255.0f, 1.0f}});
    };
    for (const auto& swatch : book.swatches) add(swatch);
    for (const auto& group : book.groups)
        for (const auto& swatch : group.swatches) add(swatch);
    return out;
}

gui::AnyElement quick_action_row(std::string style, std::string label,
                                 const std::optional<std::string>& current, gui::Window& window,
                                 EditorContext& cx) {
    gui::App& app = cx.app();
    const bool selected = current && *current == style;
    const gui::Rgba foreground = gui_kit::theme_color(app, "foreground");
    const std::string id = "quick-" + style;
    auto pill = gui::div()
                    .id(gui::ElementId(id))
                    .role(gui::Role::Button)
                    .label(label)
                    .selected(selected)
                    .track_focus(ui::keyed_focus_handle(gui::ElementId(id + "-focus"), window, app))
                    .flex_row()
                    .items_center()
                    .h(gui::px(28))
                    .p_x(gui::px(10))
                    .rounded(9999)
                    .border(1)
                    .border_color(gui_kit::theme_color(app, selected ? "primary.background" : "border"))
                    .text_size(gui::px(12))
                    .cursor_pointer()
                    .hover(gui::style().bg(foreground.scale_alpha(0.05f)));
    if (selected) {
        const bool dark = gui_kit::theme(app).is_dark();
        std::move(pill)
            .bg(ui::ui_palette(app).accent.scale_alpha(dark ? 0.24f : 0.12f))
            .text_color(foreground);
    }
    std::string hint(texts::current_texts<Catalogue>().learn_coach_styles_body);
    return std::move(pill)
        .tooltip([label, hint = std::move(hint)](gui::Window&, gui::App& a) {
            return widgets::text_tooltip(a, label, std::nullopt, hint);
        })
        .on_click(design::on_quick_style(cx.weak_entity(), std::move(style)))
        .child_text(std::move(label))
        .into_element();
}

gui::AnyElement text_colour_chip(const ShownSwatch& swatch, std::uint32_t current, EditorContext& cx) {
    const std::uint32_t value =
        swatch.id < std::numeric_limits<std::uint32_t>::max() ? static_cast<std::uint32_t>(swatch.id + 1) : 0;
    const bool selected = current == value || (current == 0 && swatch.id == 1);
    return widgets::swatch_chip(gui::ElementId("text-colour-" + std::to_string(swatch.id)), swatch.colour, 20,
                                selected, cx.app())
        .tooltip([name = swatch.name](gui::Window&, gui::App& a) { return widgets::text_tooltip(a, name); })
        .on_click(design::on_text_colour_chip(cx.weak_entity(), swatch.id))
        .into_element();
}

gui::AnyElement design_text_style_group(Editor& editor, gui::Window& window, EditorContext& cx) {
    const Catalogue& t = texts::current_texts<Catalogue>();
    const auto attrs = text::text_attrs_at_caret(editor);
    const std::optional<std::string> current = attrs ? attrs->paragraph_style : std::nullopt;
    const std::array<std::pair<const char*, std::string_view>, 5> quick = {
        {{"h1", t.style_name_h1},
         {"h2", t.style_name_h2},
         {"body", t.style_name_body},
         {"quote", t.style_name_quote},
         {"caption", t.style_name_caption}}};
    auto row = wrapping_row(6);
    for (const auto& [style, label] : quick)
        std::move(row).child(quick_action_row(style, std::string(label), current, window, cx));
    return widgets::section_title(std::string(t.bars_text_style), cx.app())
        .id("design-style-group")
        .child(std::move(row))
        .into_element();
}

std::optional<gui::AnyElement> design_text_group(Editor& editor, gui::Window&, EditorContext& cx) {
    const auto attrs = text::text_attrs_at_caret(editor);
    if (!attrs) return std::nullopt;
    gui::App& app = cx.app();
    const Catalogue& t = texts::current_texts<Catalogue>();
    const auto weak = cx.weak_entity();
    const layout::model::TextFormat& character = attrs->character;
    const layout::model::Leading leading = attrs->resolved.format.paragraph.leading;
    const double leading_points = leading.kind == layout::model::LeadingKind::Fixed
                                      ? leading.value
                                      : static_cast<double>(leading.value) * attrs->size;

    auto group = widgets::section_title(std::string(t.dtab_text), app).id("design-text-group");
    std::move(group).child(
        widgets::labeled_num_row(std::string(t.dtab_size),
                                 widgets::NumField{.value = attrs->size,
                                                   .id = "text-size",
                                                   .suffix = "pt",
                                                   .on_change = design::text_size_changed(weak),
                                                   .decimals = 1},
                                 app));
    std::move(group).child(widgets::labeled_num_row(
        std::string(t.dtab_line_spacing),
        widgets::NumField{
            .value = leading_points,
            .id = "text-leading",
            .suffix = "pt",
            .tooltip = std::pair{std::string(t.dtab_line_spacing), std::string(t.dtab_line_spacing_tip)},
            .on_change = limited(1, 2000, design::text_leading_changed(weak)),
            .decimals = 1},
        app));
    std::move(group).child(widgets::labeled_num_row(
        std::string(t.dtab_letter_spacing),
        widgets::NumField{
            .value = character.tracking,
            .id = "text-tracking",
            .tooltip = std::pair{std::string(t.dtab_letter_spacing), std::string(t.dtab_letter_spacing_tip)},
            .on_change = limited(-500, 2000, design::text_tracking_changed(weak))},
        app));

    const std::uint8_t capitals = capitals_of(character.caps);
    auto toolbar = wrapping_row(4);
    std::move(toolbar)
        .child(letter_toggle("t-bold", "B", attrs->bold, gui::BoxedAction::of(quirel::Bold{}), app))
        .child(letter_toggle("t-italic", "I", attrs->italic, gui::BoxedAction::of(quirel::Italic{}), app))
        .child(letter_toggle("t-underline", "U", attrs->underline, gui::BoxedAction::of(quirel::Underline{}),
                             app))
        .child(label_toggle("t-strike", std::string(t.dtab_strike), character.strikethrough, weak,
                            look_setter(design::TextLook::Strike), app))
        .child(label_toggle("t-caps", std::string(t.dtab_caps), capitals != 0, weak,
                            look_setter(design::TextLook::Caps), app))
        .child(label_toggle("t-small-caps", std::string(t.dtab_small_caps), capitals == 2, weak,
                            look_setter(design::TextLook::SmallCaps), app))
        .child(label_toggle("t-sup", std::string(t.dtab_raised), character.position == Position::Superscript,
                            weak, look_setter(design::TextLook::Superscript), app))
        .child(label_toggle("t-sub", std::string(t.dtab_lowered), character.position == Position::Subscript,
                            weak, look_setter(design::TextLook::Subscript), app));
    std::move(group).child(std::move(toolbar));

    if (ui::interface_mode(app) != 0)
        std::move(group).child(widgets::labeled_num_row(
            std::string(t.dtab_raise_or_lower),
            widgets::NumField{.value = character.baseline_shift,
                              .id = "text-shift",
                              .suffix = "pt",
                              .on_change = limited(-500, 500, design::text_shift_changed(weak)),
                              .decimals = 1},
            app));

    // Without a document the row keeps an empty control.
    auto colours = gui::div();
    if (const doc_format::DocumentState* state = current_step_document(editor)) {
        std::move(colours).flex_row().items_center().flex_wrap().gap(gui::px(4));
        for (const ShownSwatch& swatch : shown_swatches(state->layout.swatches))
            std::move(colours).child(text_colour_chip(swatch, character.paint, cx));
    }
    std::move(group).child(
        widgets::labeled_element_row(std::string(t.dtab_colour), std::move(colours).into_element(), app));
    return std::move(group).into_element();
}

}  // namespace quirel_app::editor::inspector
