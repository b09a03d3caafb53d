#include <variant>

#include "gui/elements.hpp"
#include "gui_kit/icons.hpp"
#include "gui_kit/style.hpp"
#include "shell/app_host.hpp"
#include "shell/article_text.hpp"
#include "shell/learn/guide_meta.hpp"
#include "shell/learn/guide_text.hpp"
#include "shell/learn/learn_parts.hpp"
#include "shell/view_activation.hpp"
#include "shell/view_operations.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/home_catalogue.hpp"
#include "ui/components/button.hpp"
#include "ui/floating.hpp"
#include "ui/focus.hpp"
#include "ui/text_preset.hpp"

namespace shell::learn {
namespace {

constexpr float wide_page = 760;
constexpr float main_column_max = 640;
constexpr float side_column = 264;
constexpr float side_gap = 40;

// The host's "Show me" travels in the article's extra.
WindowAction show_me_action(const Article& guide) {
    return std::static_pointer_cast<const std::function<void(gui::WindowId, gui::App&)>>(guide.extra);
}

std::string_view eyebrow(const Article& guide) {
    if (guide.section) return guide.section->view();
    return texts::HomeCatalogue::current().start_here;
}

gui::AnyElement top_bar(const Article&, std::size_t position, const LearnFrame& frame) {
    const auto& texts = texts::HomeCatalogue::current();
    const ui::UiPalette& palette = frame.palette;
    auto back = focusable(ui::apply_text_preset(gui::div(), ui::text_13_18_400), gui::ElementId("learn-back"),
                          gui::Role::Button, std::string(texts.all_guides), palette, frame.window, frame.app)
                    .flex_none()
                    .h(gui::px(28))
                    .p_x(gui::px(8))
                    .flex()
                    .flex_row()
                    .items_center()
                    .gap(gui::px(4))
                    .rounded(6)
                    .text_color(palette.text)
                    .whitespace_nowrap()
                    .hover(gui::style().bg(palette.hover))
                    .active(gui::style().bg(palette.pressed))
                    .child(gui_kit::icon("icons/chevron-left.svg", 16).text_color(palette.muted))
                    .child_text(std::string(texts.all_guides));
    back = activatable(std::move(back), [handle = frame.handle](gui::Window&, gui::App& app) {
        update_view(handle, app,
                    [](LearnPanel& panel, gui::Context<LearnPanel>& cx) { close_guide(panel, cx); });
    });
    const std::string place = texts::fill_placeholders(
        texts.guide_position,
        {{"n", std::to_string(position + 1)}, {"all", std::to_string(frame.guides.size())}});
    return gui::div()
        .flex()
        .flex_row()
        .items_center()
        .justify_between()
        .gap(gui::px(8))
        .child(std::move(back))
        .child(ui::apply_text_preset(gui::div(), ui::text_12_16_400)
                   .id("learn-position")
                   .text_color(palette.muted)
                   .whitespace_nowrap()
                   .child_text(place))
        .into_element();
}

gui::AnyElement header(const Article& guide, const LearnFrame& frame) {
    const ui::UiPalette& palette = frame.palette;
    const bool embedded = frame.panel.embedded;
    return gui::div()
        .id("learn-header")
        .flex()
        .flex_col()
        .gap(gui::px(8))
        .child(ui::apply_text_preset(gui::div(), ui::text_12_16_600)
                   .id("learn-eyebrow")
                   .text_color(palette.muted)
                   .child_text(std::string(eyebrow(guide))))
        .child(ui::apply_text_preset(gui::div(), embedded ? ui::text_22_28_650 : ui::text_18_24_600)
                   .text_color(palette.text)
                   .child_text(guide.title.str()))
        .child(ui::apply_text_preset(gui::div(), ui::text_14_20_400)
                   .text_color(palette.muted)
                   .child_text(guide.summary.str()))
        .child(gui::div()
                   .margin({gui::px(4), gui::px(0), gui::px(0), gui::px(0)})
                   .child(guide_meta_row(guide_meta(guide), false, palette)))
        .into_element();
}

std::optional<gui::AnyElement> picture(const Article& guide, float width, const LearnFrame& frame) {
    const auto host = app_host(frame.app);
    if (const AppContent* content = host ? host->content() : nullptr) {
        if (auto media = content->guide_media(guide.id.view(), frame.window.id(), frame.app)) return media;
    }
    if (guide.picture.empty()) return std::nullopt;
    auto box = guide_picture_box(guide_picture(frame.panel, guide), frame.palette)
                   .id("learn-picture")
                   .w(gui::percent(100))
                   .h(gui::px(width / 1.6f))
                   .rounded(12);
    if (frame.panel.embedded) std::move(box).shadow(card_shadows(frame.palette.dark));
    return std::move(box).into_element();
}

std::optional<gui::AnyElement> show_me_button(const Article& guide) {
    WindowAction action = show_me_action(guide);
    if (!action) return std::nullopt;
    return ui::components::button::Button{
        .id = gui::ElementId("learn-show-me"),
        .label = std::string(texts::HomeCatalogue::current().show_me),
        .icon = gui_kit::icon_index("icons/play.svg"),
        .on_click = std::make_shared<const ui::components::button::OnClick>(
            [action](gui::Window& window, gui::App& app) { (*action)(window.id(), app); })}
        .into_element();
}

gui::AnyElement nav_row(std::size_t position, const LearnFrame& frame) {
    const auto& texts = texts::HomeCatalogue::current();
    const int columns = frame.panel.available_width >= 420 ? 2 : 1;
    auto row = gui::div()
                   .id("learn-nav")
                   .w(gui::percent(100))
                   .grid(columns)
                   .gap(gui::px(12))
                   .margin({gui::px(32), gui::px(0), gui::px(0), gui::px(0)})
                   .padding({gui::px(20), gui::px(0), gui::px(0), gui::px(0)})
                   .border_widths({1, 0, 0, 0})
                   .border_color(frame.palette.border);
    if (position > 0) {
        std::move(row).child(guide_nav_card("learn-previous", std::string(texts.previous_guide),
                                            frame.guides[position - 1], NavDirection::Previous, frame));
    } else {
        std::move(row).child(gui::div());
    }
    if (position + 1 < frame.guides.size()) {
        std::move(row).child(guide_nav_card("learn-next", std::string(texts.next_guide),
                                            frame.guides[position + 1], NavDirection::Next, frame));
    } else {
        std::move(row).child(gui::div());
    }
    return std::move(row).into_element();
}

gui::AnyElement side_list(const Article& guide, const LearnFrame& frame) {
    const ui::UiPalette& palette = frame.palette;
    auto items = gui::div().flex().flex_col().gap(gui::px(2));
    for (const Article& other : frame.guides) {
        const bool same_group = guide.section
                                    ? (other.section && other.section->view() == guide.section->view())
                                    : !other.section;
        if (!same_group) continue;
        const bool open = other.id.view() == guide.id.view();
        const bool read = guide_read(frame.panel, other.id.str());
        auto icon = gui::div().flex_none().flex().items_center();
        if (read) {
            std::move(icon).child(gui_kit::icon("icons/circle-check.svg", 14).text_color(palette.green));
        } else {
            std::move(icon).child(gui_kit::icon("icons/circle.svg", 14).text_color(palette.faint));
        }
        auto item = ui::apply_text_preset(gui::div(), ui::text_13_18_400)
                        .min_w(gui::px(0))
                        .flex()
                        .flex_row()
                        .items_center()
                        .gap(gui::px(8))
                        .padding({gui::px(6), gui::px(8), gui::px(6), gui::px(8)})
                        .rounded(6)
                        .text_color(palette.text)
                        .child(std::move(icon))
                        .child(gui::div()
                                   .grow(1)
                                   .shrink(1)
                                   .basis(gui::px(0))
                                   .min_w(gui::px(0))
                                   .child_text(other.title.str()));
        if (open) {
            std::move(item).bg(palette.card).shadow(card_shadows(palette.dark)).selected(true);
        } else {
            std::move(item).hover(gui::style().bg(palette.hover));
        }
        std::move(items).child(
            guide_element(std::move(item), gui::ElementId("aside-" + other.id.str()), other, frame));
    }
    return gui::div()
        .id("learn-aside")
        .flex()
        .flex_col()
        .gap(gui::px(6))
        .child(ui::apply_text_preset(gui::div(), ui::text_12_16_600)
                   .p_x(gui::px(8))
                   .text_color(palette.muted)
                   .child_text(std::string(eyebrow(guide))))
        .child(std::move(items))
        .into_element();
}

gui::AnyElement media_column(const Article& guide, float width, const LearnFrame& frame) {
    auto column = gui::div().id("learn-media").flex().flex_col().gap(gui::px(16));
    if (auto shown = picture(guide, width, frame)) std::move(column).child(std::move(*shown));
    if (auto button = show_me_button(guide)) {
        std::move(column).child(
            gui::div()
                .flex()
                .flex_col()
                .gap(gui::px(6))
                .child(std::move(*button))
                .child(ui::apply_text_preset(gui::div(), ui::text_12_16_400)
                           .text_color(frame.palette.muted)
                           .child_text(std::string(texts::HomeCatalogue::current().show_me_hint))));
    }
    return std::move(column).into_element();
}

gui::AnyElement text_block(std::string_view text, const ui::UiPalette& palette) {
    return ui::apply_text_preset(gui::div(), ui::text_14_20_400)
        .line_height(gui::px(22))
        .text_color(palette.text)
        .child(rich_text_element(guide_rich_text(text), palette))
        .into_element();
}

gui::AnyElement step_row(std::size_t number, std::string_view text, const ui::UiPalette& palette) {
    return gui::div()
        .flex()
        .flex_row()
        .items(gui::Align::Start)
        .gap(gui::px(12))
        .child(ui::apply_text_preset(gui::div(), ui::text_12_16_600)
                   .size(gui::px(22))
                   .margin({gui::px(1), gui::px(0), gui::px(0), gui::px(0)})
                   .flex_none()
                   .flex()
                   .items_center()
                   .justify_center()
                   .rounded(9999)
                   .bg(chip_color(palette))
                   .text_color(palette.text)
                   .child_text(std::to_string(number)))
        .child(
            gui::div().grow(1).shrink(1).basis(gui::px(0)).min_w(gui::px(0)).child(text_block(text, palette)))
        .into_element();
}

}  // namespace

gui::AnyElement guide_body(const std::vector<ArticleBlock>& blocks, const ui::UiPalette& palette) {
    auto column = gui::div().id("learn-body").w(gui::percent(100)).flex().flex_col().gap(gui::px(16));
    for (const ArticleBlock& block : blocks) {
        if (const auto* steps = std::get_if<std::vector<SharedText>>(&block.content)) {
            auto list = gui::div().flex().flex_col().gap(gui::px(12));
            for (std::size_t i = 0; i < steps->size(); ++i)
                std::move(list).child(step_row(i + 1, (*steps)[i].view(), palette));
            std::move(column).child(std::move(list));
            continue;
        }
        const std::string_view text = std::get<SharedText>(block.content).view();
        switch (static_cast<GuideBlockKind>(block.kind)) {
            case GuideBlockKind::Note:
                std::move(column).child(
                    gui::div()
                        .flex()
                        .flex_row()
                        .items(gui::Align::Start)
                        .gap(gui::px(10))
                        .padding({gui::px(12), gui::px(14), gui::px(12), gui::px(14)})
                        .rounded(8)
                        .bg(palette.amber_tint)
                        .child(gui::div()
                                   .margin({gui::px(2), gui::px(0), gui::px(0), gui::px(0)})
                                   .flex_none()
                                   .text_color(palette.amber)
                                   .child(gui_kit::icon("icons/lightbulb.svg", 16).text_color(palette.amber)))
                        .child(gui::div()
                                   .flex()
                                   .flex_col()
                                   .grow(1)
                                   .shrink(1)
                                   .basis(gui::px(0))
                                   .min_w(gui::px(0))
                                   .gap(gui::px(2))
                                   .child(ui::apply_text_preset(gui::div(), ui::text_13_18_600)
                                              .text_color(palette.text)
                                              .child_text(
                                                  std::string(texts::HomeCatalogue::current().good_to_know)))
                                   .child(ui::apply_text_preset(gui::div(), ui::text_13_18_400)
                                              .line_height(gui::px(20))
                                              .text_color(palette.text)
                                              .child(rich_text_element(guide_rich_text(text), palette)))));
                break;
            case GuideBlockKind::Heading:
                std::move(column).child(ui::apply_text_preset(gui::div(), ui::text_15_20_600)
                                            .margin({gui::px(8), gui::px(0), gui::px(0), gui::px(0)})
                                            .text_color(palette.text)
                                            .child_text(article_runs(text).text));
                break;
            default:
                std::move(column).child(text_block(text, palette));
                break;
        }
    }
    return std::move(column).into_element();
}

gui::AnyElement guide_nav_card(std::string id, std::string label, const Article& target,
                               NavDirection direction, const LearnFrame& frame) {
    const ui::UiPalette& palette = frame.palette;
    const bool next = direction == NavDirection::Next;
    auto label_row = ui::apply_text_preset(gui::div(), ui::text_12_16_400)
                         .flex()
                         .flex_row()
                         .items_center()
                         .gap(gui::px(4))
                         .text_color(palette.muted);
    if (!next) std::move(label_row).child(gui_kit::icon("icons/chevron-left.svg", 14));
    std::move(label_row).child_text(std::move(label));
    if (next) std::move(label_row).child(gui_kit::icon("icons/chevron-right.svg", 14));
    auto title = ui::apply_text_preset(gui::div(), ui::text_13_18_600)
                     .max_w(gui::percent(100))
                     .text_color(palette.text)
                     .child_text(target.title.str());
    if (next) std::move(title).text_align(gui::TextAlign::Right);
    auto card = gui::div()
                    .min_w(gui::px(0))
                    .flex()
                    .flex_col()
                    .gap(gui::px(2))
                    .padding({gui::px(10), gui::px(14), gui::px(10), gui::px(14)})
                    .rounded(12)
                    .border(1)
                    .border_color(palette.border)
                    .hover(gui::style().bg(palette.hover))
                    .child(std::move(label_row))
                    .child(std::move(title));
    if (next) std::move(card).items(gui::Align::End);
    return guide_element(std::move(card), gui::ElementId(std::move(id)), target, frame);
}

gui::AnyElement guide_view(const Article& guide, std::size_t position, const LearnFrame& frame) {
    const LearnPanel& panel = frame.panel;
    auto body = guide_body(guide.blocks, frame.palette);
    if (!panel.embedded) {
        auto page = gui::div()
                        .id("learn-article")
                        .size_full()
                        .overflow_y_scroll()
                        .flex()
                        .flex_col()
                        .gap(gui::px(16))
                        .child(scroll_reset(panel.guide_scroll))
                        .child(top_bar(guide, position, frame))
                        .child(header(guide, frame));
        // The standalone panel is never told its width.
        if (auto shown = picture(guide, 320, frame)) std::move(page).child(std::move(*shown));
        if (auto button = show_me_button(guide)) std::move(page).child(std::move(*button));
        return std::move(page).child(std::move(body)).child(nav_row(position, frame)).into_element();
    }
    const float width = panel.available_width;
    auto page = gui::div()
                    .id("learn-article")
                    .w(gui::percent(100))
                    .flex()
                    .flex_col()
                    .gap(gui::px(20))
                    .child(top_bar(guide, position, frame));
    if (width < wide_page) {
        return std::move(page)
            .child(header(guide, frame))
            .child(media_column(guide, width, frame))
            .child(std::move(body))
            .child(side_list(guide, frame))
            .child(nav_row(position, frame))
            .into_element();
    }
    auto main = gui::div()
                    .id("learn-main")
                    .grow(1)
                    .shrink(1)
                    .basis(gui::px(0))
                    .min_w(gui::px(0))
                    .max_w(gui::px(main_column_max))
                    .flex()
                    .flex_col()
                    .gap(gui::px(24))
                    .child(header(guide, frame))
                    .child(std::move(body))
                    .child(nav_row(position, frame));
    auto side = gui::div()
                    .id("learn-side")
                    .w(gui::px(side_column))
                    .flex_none()
                    .flex()
                    .flex_col()
                    .gap(gui::px(20))
                    .child(media_column(guide, side_column, frame))
                    .child(side_list(guide, frame));
    return std::move(page)
        .child(gui::div()
                   .w(gui::percent(100))
                   .flex()
                   .flex_row()
                   .items(gui::Align::Start)
                   .gap(gui::px(side_gap))
                   .child(std::move(main))
                   .child(std::move(side)))
        .into_element();
}

}  // namespace shell::learn
