#include "ui/components/tooltip.hpp"

#include <algorithm>
#include <cmath>

#include "gui/div.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/ui_catalogue.hpp"
#include "ui/components/kbd.hpp"
#include "ui/floating.hpp"
#include "ui/measure.hpp"
#include "ui/palette.hpp"
#include "ui/text_preset.hpp"

namespace ui::components::tooltip {

namespace {
constexpr float side_padding = 11;
constexpr float max_width = 300;
constexpr float min_key_cap_room = 60;
// The key cap's own padding, and the gap between it and the title.
constexpr float key_cap_padding = 5;
constexpr float key_cap_gap = 8;

}  // namespace

float tip_card_width(const TipMeasures& m) {
    float widest = m.title;
    if (m.key_cap) widest += std::max(min_key_cap_room, *m.key_cap + key_cap_gap);
    if (m.description) widest = std::max(widest, *m.description);
    if (m.alias) widest = std::max(widest, *m.alias);
    const float width = widest + 2 * side_padding;
    if (std::isnan(width)) return max_width;
    return std::min(width, max_width);
}

std::string alias_line(std::string_view alias) {
    return texts::fill_placeholders(texts::current_texts<texts::UiCatalogue>().also_called,
                                    {{"name", alias}});
}

gui::AnyElement Tip::render(gui::Window& window, gui::Context<Tip>& cx) {
    const UiPalette& palette = ui_palette(cx.app());
    const std::optional<std::string> keys =
        texts_.shortcut ? std::optional(keystroke_symbols(*texts_.shortcut)) : std::nullopt;
    const std::optional<std::string> alias =
        texts_.alias ? std::optional(alias_line(*texts_.alias)) : std::nullopt;

    TipMeasures measures;
    measures.title = measure_label_width(texts_.title, window, 13, 600, 0);
    if (keys) measures.key_cap = measure_label_width(*keys, window, 12, 500, key_cap_padding);
    if (texts_.description)
        measures.description = measure_label_width(*texts_.description, window, 12, 400, 0);
    if (alias) measures.alias = measure_label_width(*alias, window, 12, 400, 0);

    auto header = gui::div().flex_row().items_center().gap(gui::px(key_cap_gap));
    std::move(header).child(apply_text_preset(gui::div().grow().shrink(1).min_w(gui::px(0)), text_13_18_600)
                                .text_color(palette.text)
                                .child_text(texts_.title));
    if (keys) std::move(header).child(gui::div().flex_none().child(kbd::Kbd{*keys, std::nullopt}));

    auto card = gui::div()
                    .role(gui::Role::Tooltip)
                    .label(texts_.title)
                    .w(gui::px(tip_card_width(measures)))
                    .padding({gui::px(9), gui::px(side_padding), gui::px(9), gui::px(side_padding)})
                    .rounded(8)
                    .bg(palette.card)
                    .shadow(floating_shadows(palette.dark))
                    .flex_col()
                    .child(std::move(header));
    const auto line = [&](float space_above, gui::Rgba color, std::string text) {
        return apply_text_preset(gui::div()
                                     .margin({gui::px(space_above), gui::px(0), gui::px(0), gui::px(0)})
                                     .shrink(1)
                                     .min_w(gui::px(0)),
                                 text_12_16_400)
            .text_color(color)
            .child_text(std::move(text));
    };
    if (texts_.description) std::move(card).child(line(3, palette.secondary_text, *texts_.description));
    if (alias) std::move(card).child(line(4, palette.muted, *alias));
    return std::move(card).into_element();
}

gui::AnyView new_tip_entity(std::string title, std::optional<std::string> description,
                            std::optional<std::string> shortcut, std::optional<std::string> alias,
                            gui::App& app) {
    TipTexts texts{std::move(title), std::move(description), std::move(shortcut), std::move(alias)};
    return gui::AnyView(app.new_entity<Tip>([&](gui::Context<Tip>&) { return Tip(std::move(texts)); }));
}

gui::AnyElement tooltip_view(const TipTexts& texts, gui::Window&, gui::App& app) {
    return new_tip_entity(texts.title, texts.description, texts.shortcut, texts.alias, app).into_element();
}

std::function<gui::AnyElement(gui::Window&, gui::App&)> tip_tooltip(TipTexts texts) {
    return [texts = std::move(texts)](gui::Window& window, gui::App& app) {
        return tooltip_view(texts, window, app);
    };
}

}  // namespace ui::components::tooltip
