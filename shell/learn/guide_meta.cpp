#include "shell/learn/guide_meta.hpp"

#include <variant>

#include "base/utf8.hpp"
#include "gui/div.hpp"
#include "gui_kit/style.hpp"
#include "shell/article_text.hpp"
#include "texts/home_catalogue.hpp"
#include "texts/plural.hpp"
#include "ui/text_preset.hpp"
#include "ui/unicode_space.hpp"

namespace shell::learn {
namespace {

std::uint32_t count_words(std::string_view text) {
    std::uint32_t words = 0;
    bool inside = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const bool space = ui::is_unicode_space(base::utf8::next(text, pos));
        if (!space && !inside) ++words;
        inside = !space;
    }
    return words;
}

gui_kit::IconIndex kit_icon(std::string_view path) {
    return gui_kit::icon_index(path).value_or(0);
}

}  // namespace

std::uint32_t guide_word_count(const Article& guide) {
    std::uint32_t words = count_words(guide.summary.view());
    for (const SharedText& text : article_strings(guide.blocks)) words += count_words(text.view());
    return words;
}

std::uint32_t guide_minutes(const Article& guide) {
    const std::uint32_t words = guide_word_count(guide);
    return words == 0 ? 1 : (words + 159) / 160;
}

std::uint32_t guide_step_count(const Article& guide) {
    std::uint32_t steps = 0;
    for (const ArticleBlock& block : guide.blocks) {
        if (block.kind != ArticleBlock::list_kind) continue;
        if (const auto* items = std::get_if<std::vector<SharedText>>(&block.content))
            steps += static_cast<std::uint32_t>(items->size());
    }
    return steps;
}

std::vector<GuideMetaItem> guide_meta(const Article& guide) {
    const auto& texts = texts::HomeCatalogue::current();
    std::vector<GuideMetaItem> items;
    items.push_back(
        {kit_icon("icons/clock.svg"), texts::plural_text(texts.minutes_read, guide_minutes(guide))});
    if (const std::uint32_t steps = guide_step_count(guide); steps > 0)
        items.push_back({kit_icon("icons/list-ordered.svg"), texts::plural_text(texts.step_count, steps)});
    return items;
}

gui::AnyElement guide_meta_item(const GuideMetaItem& item, const ui::UiPalette& palette) {
    auto icon = gui::div().flex_none().flex().items_center().text_color(palette.faint);
    if (auto path = gui_kit::icon_path(item.icon))
        std::move(icon).child(gui_kit::icon(*path, 14).text_color(palette.faint));
    return gui::div()
        .flex()
        .flex_row()
        .items_center()
        .gap(gui::px(4))
        .whitespace_nowrap()
        .child(std::move(icon))
        .child_text(item.label)
        .into_element();
}

gui::AnyElement guide_meta_row(const std::vector<GuideMetaItem>& items, bool read,
                               const ui::UiPalette& palette) {
    auto row = ui::apply_text_preset(gui::div(), ui::text_12_16_400)
                   .flex()
                   .flex_row()
                   .flex_wrap()
                   .items_center()
                   .gap_x(gui::px(12))
                   .gap_y(gui::px(2))
                   .text_color(palette.muted);
    for (const GuideMetaItem& item : items) std::move(row).child(guide_meta_item(item, palette));
    if (read) {
        std::move(row).child(gui::div()
                                 .flex()
                                 .flex_row()
                                 .items_center()
                                 .gap(gui::px(4))
                                 .whitespace_nowrap()
                                 .text_color(palette.green)
                                 .child(gui_kit::icon("icons/circle-check.svg", 14).text_color(palette.green))
                                 .child_text(std::string(texts::HomeCatalogue::current().guide_read_badge)));
    }
    return std::move(row).into_element();
}

}  // namespace shell::learn
