#include <algorithm>
#include <cmath>

#include "gui/elements.hpp"
#include "gui_kit/icons.hpp"
#include "gui_kit/style.hpp"
#include "shell/article_text.hpp"
#include "shell/learn/guide_meta.hpp"
#include "shell/learn/learn_parts.hpp"
#include "shell/view_activation.hpp"
#include "shell/view_operations.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/home_catalogue.hpp"
#include "ui/components/empty.hpp"
#include "ui/decoration.hpp"
#include "ui/floating.hpp"
#include "ui/focus.hpp"
#include "ui/text_preset.hpp"
#include "ui/unicode_space.hpp"

namespace shell::learn {
namespace {

constexpr float card_gap = 12;
constexpr float tile_gap = 16;

struct Columns {
    int count = 1;
    bool narrow = true;
};

Columns card_columns(const LearnPanel& panel) {
    if (!panel.embedded) return {};
    const float width = panel.available_width;
    const int count = std::clamp(static_cast<int>(std::floor((width + card_gap) / 312)), 1, 2);
    const float column = (width - static_cast<float>(count - 1) * card_gap) / static_cast<float>(count);
    return {count, column < 340};
}

int tile_columns(const LearnPanel& panel, std::size_t group_size) {
    if (!panel.embedded) return 1;
    const int room = std::max(1, static_cast<int>(std::floor((panel.available_width + tile_gap) / 216)));
    const int wanted = group_size == 1 ? 2 : static_cast<int>(std::min<std::size_t>(group_size, 4));
    return std::min(room, wanted);
}

gui::Div grid(int columns, float gap) {
    return gui::div().w(gui::percent(100)).grid(columns).gap(gui::px(gap));
}

gui::AnyElement search_results(const LearnFrame& frame, std::string_view query, Columns columns) {
    const auto& texts = texts::HomeCatalogue::current();
    std::vector<ArticleMatch> matches;
    auto search = article_search_text(frame.guides, query);
    while (auto match = search.next()) matches.push_back(*match);
    std::stable_sort(matches.begin(), matches.end(),
                     [](const ArticleMatch& a, const ArticleMatch& b) { return a.score > b.score; });
    if (matches.empty()) {
        return ui::components::empty::EmptyState{
            .id = gui::ElementId("learn-empty"),
            .title = std::string(texts.learn_none_title),
            .body = std::string(texts.learn_none_body),
            .icon = gui_kit::icon_index("icons/book-open.svg").value_or(0)}
            .into_element();
    }
    auto results = grid(columns.count, card_gap).id("learn-results");
    for (const ArticleMatch& match : matches)
        std::move(results).child(guide_card(*match.article, columns.narrow, frame));
    return std::move(results).into_element();
}

void add_groups(gui::Div& root, const LearnFrame& frame, Columns columns) {
    const auto& texts = texts::HomeCatalogue::current();
    std::vector<const Article*> start_here;
    for (const Article& guide : frame.guides) {
        if (!guide.section) start_here.push_back(&guide);
    }
    if (!start_here.empty()) {
        const auto done = std::count_if(start_here.begin(), start_here.end(), [&](const Article* guide) {
            return guide_read(frame.panel, guide->id.str());
        });
        auto progress = ui::apply_text_preset(gui::div(), ui::text_12_16_400)
                            .id("learn-progress")
                            .whitespace_nowrap()
                            .text_color(frame.palette.muted)
                            .child_text(texts::fill_placeholders(
                                texts.guides_read, {{"done", std::to_string(done)},
                                                    {"all", std::to_string(start_here.size())}}));
        std::move(root).child(learn_section_header(true, std::string(texts.start_here),
                                                   std::move(progress).into_element(), frame.palette));
        const int tiles = tile_columns(frame.panel, start_here.size());
        auto group = grid(tiles, tile_gap).id("learn-start-here");
        const float cell = (frame.panel.available_width - static_cast<float>(tiles - 1) * tile_gap) /
                           static_cast<float>(tiles);
        for (std::size_t i = 0; i < start_here.size(); ++i) {
            if (tiles >= 2) {
                std::move(group).child(guide_tile(*start_here[i], i, cell / 1.6f, frame));
            } else {
                std::move(group).child(guide_card(*start_here[i], true, frame));
            }
        }
        std::move(root).child(std::move(group));
    }
    std::vector<std::string_view> sections;
    for (const Article& guide : frame.guides) {
        if (guide.section &&
            std::find(sections.begin(), sections.end(), guide.section->view()) == sections.end())
            sections.push_back(guide.section->view());
    }
    for (std::size_t s = 0; s < sections.size(); ++s) {
        std::move(root).child(learn_section_header(s == 0 && start_here.empty(), std::string(sections[s]),
                                                   std::nullopt, frame.palette));
        auto group = grid(columns.count, card_gap);
        for (const Article& guide : frame.guides) {
            if (guide.section && guide.section->view() == sections[s])
                std::move(group).child(guide_card(guide, columns.narrow, frame));
        }
        std::move(root).child(std::move(group));
    }
}

}  // namespace

gui::Rgba chip_color(const ui::UiPalette& palette) {
    return palette.neutral_2;
}

gui::Div guide_picture_box(const std::shared_ptr<const gui::Image>& picture, const ui::UiPalette& palette) {
    // The fill takes no hitbox, so a press on the picture reaches the card around it.
    auto box = gui::div()
                   .relative()
                   .flex_none()
                   .overflow_hidden()
                   .child(ui::decoration(gui::div().absolute().inset(gui::px(0)).bg(chip_color(palette))))
                   .flex()
                   .items_center()
                   .justify_center();
    if (picture) {
        return std::move(box).child(
            gui::img(picture).size(gui::percent(100), gui::percent(100)).fit(gui::ObjectFit::Cover));
    }
    return std::move(box).child(gui_kit::icon("icons/book-open.svg", 20).text_color(palette.faint));
}

gui::AnyElement guide_element(gui::Div child, const gui::ElementId& id, const Article& guide,
                              const LearnFrame& frame) {
    auto element = std::move(child)
                       .id(id)
                       .track_focus(ui::keyed_focus_handle(gui::ElementId("learn-" + guide.id.str()),
                                                           frame.window, frame.app))
                       .role(gui::Role::Button)
                       .label(guide.title.str())
                       .focus_visible(gui::style().shadow(ui::focus_ring_shadows(frame.palette)));
    return activatable(std::move(element),
                       [handle = frame.handle, guide_id = guide.id.str()](gui::Window&, gui::App& app) {
                           update_view(handle, app, [&](LearnPanel& panel, gui::Context<LearnPanel>& cx) {
                               open_guide(panel, guide_id, cx);
                           });
                       })
        .into_element();
}

gui::AnyElement guide_element(gui::Div child, const Article& guide, const LearnFrame& frame) {
    return guide_element(std::move(child), gui::ElementId("learn-" + guide.id.str()), guide, frame);
}

gui::AnyElement guide_card(const Article& guide, bool narrow, const LearnFrame& frame) {
    const ui::UiPalette& palette = frame.palette;
    const bool read = guide_read(frame.panel, guide.id.str());
    auto text = gui::div()
                    .flex()
                    .flex_col()
                    .grow(1)
                    .shrink(1)
                    .basis(gui::px(0))
                    .min_w(gui::px(0))
                    .p_y(gui::px(2))
                    .gap(gui::px(4))
                    .child(ui::apply_text_preset(gui::div(), ui::text_13_18_600)
                               .text_color(palette.text)
                               .child_text(guide.title.str()))
                    .child(ui::apply_text_preset(gui::div(), ui::text_12_16_400)
                               .text_color(palette.muted)
                               .child_text(guide.summary.str()))
                    .child(guide_meta_row(guide_meta(guide), read, palette));
    auto card = gui::div()
                    .flex()
                    .flex_row()
                    .items(gui::Align::Start)
                    .gap(gui::px(14))
                    .p(gui::px(10))
                    .rounded(12)
                    .min_w(gui::px(0))
                    .bg(palette.card)
                    .shadow(card_shadows(palette.dark))
                    .hover(gui::style().shadow(card_hover_shadows(palette.dark)))
                    .child(guide_picture_box(guide_picture(frame.panel, guide), palette)
                               .w(gui::px(narrow ? 72 : 112))
                               .h(gui::px(narrow ? 45 : 70))
                               .rounded(8))
                    .child(std::move(text));
    return guide_element(std::move(card), guide, frame);
}

gui::AnyElement guide_tile(const Article& guide, std::size_t position, float picture_height,
                           const LearnFrame& frame) {
    const ui::UiPalette& palette = frame.palette;
    const bool read = guide_read(frame.panel, guide.id.str());
    auto badge = ui::apply_text_preset(gui::div(), ui::text_12_16_600)
                     .size(gui::px(20))
                     .margin({gui::px(-1), gui::px(0), gui::px(0), gui::px(0)})
                     .flex_none()
                     .rounded(9999)
                     .flex()
                     .items_center()
                     .justify_center();
    if (read) {
        std::move(badge).child(gui_kit::icon("icons/circle-check.svg", 18).text_color(palette.green));
    } else {
        std::move(badge)
            .relative()
            .child(ui::decoration(gui::div().absolute().inset(gui::px(0)).rounded(9999).bg(palette.pressed)))
            .text_color(palette.muted)
            .child_text(std::to_string(position + 1));
    }
    auto body = gui::div()
                    .flex()
                    .flex_col()
                    .grow(1)
                    .p(gui::px(14))
                    .gap(gui::px(6))
                    .child(gui::div()
                               .flex()
                               .flex_row()
                               .items(gui::Align::Start)
                               .gap(gui::px(8))
                               .child(std::move(badge))
                               .child(ui::apply_text_preset(gui::div(), ui::text_13_18_600)
                                          .grow(1)
                                          .shrink(1)
                                          .basis(gui::px(0))
                                          .min_w(gui::px(0))
                                          .text_color(palette.text)
                                          .child_text(guide.title.str())))
                    .child(ui::apply_text_preset(gui::div(), ui::text_12_16_400)
                               .text_color(palette.muted)
                               .child_text(guide.summary.str()))
                    .child(guide_meta_row(guide_meta(guide), false, palette));
    auto tile = gui::div()
                    .flex()
                    .flex_col()
                    .min_w(gui::px(0))
                    .rounded(12)
                    .bg(palette.card)
                    .shadow(card_shadows(palette.dark))
                    .hover(gui::style().shadow(card_hover_shadows(palette.dark)))
                    .child(guide_picture_box(guide_picture(frame.panel, guide), palette)
                               .w(gui::percent(100))
                               .h(gui::px(picture_height))
                               .corner_radii({12, 12, 0, 0}))
                    .child(std::move(body));
    return guide_element(std::move(tile), guide, frame);
}

gui::AnyElement learn_section_header(bool first, std::string title, std::optional<gui::AnyElement> trailing,
                                     const ui::UiPalette& palette) {
    auto row = gui::div()
                   .flex()
                   .flex_row()
                   .items_center()
                   .justify_between()
                   .gap(gui::px(12))
                   .margin({gui::px(first ? 0 : 28), gui::px(0), gui::px(12), gui::px(0)})
                   .child(ui::apply_text_preset(gui::div(), ui::text_15_20_600)
                              .min_w(gui::px(0))
                              .text_color(palette.text)
                              .child_text(std::move(title)));
    if (trailing) std::move(row).child(std::move(*trailing));
    return std::move(row).into_element();
}

gui::AnyElement list_page(const LearnFrame& frame) {
    const auto& texts = texts::HomeCatalogue::current();
    const Columns columns = card_columns(frame.panel);
    auto root = gui::div().w(gui::percent(100)).flex().flex_col();
    const std::string query = frame.panel.search_input.read(frame.app).text();
    if (!frame.panel.embedded) {
        std::move(root).child(
            gui::div()
                .margin({gui::px(0), gui::px(0), gui::px(16), gui::px(0)})
                .child(search_field(frame.panel.search_input, std::string(texts.learn_search_hint),
                                    query.empty(), std::nullopt, frame.window, frame.app)));
    }
    if (!ui::trim_unicode_space(query).empty()) {
        std::move(root).child(search_results(frame, query, columns));
    } else {
        add_groups(root, frame, columns);
    }
    if (frame.panel.embedded) return std::move(root).id("learn-list").into_element();
    return gui::div()
        .id("learn-list")
        .size_full()
        .overflow_y_scroll()
        .child(scroll_reset(frame.panel.guide_scroll))
        .child(std::move(root))
        .into_element();
}

}  // namespace shell::learn
