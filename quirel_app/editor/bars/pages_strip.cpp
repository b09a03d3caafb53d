#include "quirel_app/editor/bars/pages_strip.hpp"

#include <algorithm>
#include <array>

#include "gui/div.hpp"
#include "gui/elements.hpp"
#include "gui_kit/theme.hpp"
#include "layout/model/page_geometry.hpp"
#include "quirel_app/editor/bars/regions.hpp"
#include "quirel_app/editor/commands/pages.hpp"
#include "quirel_app/editor/ink_plates/plate_render.hpp"
#include "quirel_app/editor/listeners/chip_drags.hpp"
#include "quirel_app/editor/listeners/element_listeners.hpp"
#include "texts/catalogue.hpp"
#include "texts/fill_placeholders.hpp"
#include "ui/interface_mode.hpp"
#include "ui/palette.hpp"

namespace quirel_app::editor {

namespace bars {

namespace {

constexpr float kStripPageHeight = 64;

std::string template_prefix(const layout::model::Document& document, const layout::model::Page& page) {
    if (!page.master) return {};
    for (const layout::model::Master& master : document.masters)
        if (master.id == *page.master) return master.prefix;
    return {};
}

}  // namespace

float strip_page_width(const layout::model::PageSize& size) {
    const double width = size.width * kStripPageHeight / std::max(size.height, 1.0);
    return static_cast<float>(std::clamp(width, 20.0, 140.0));
}

StripInputs strip_inputs(Editor& editor, EditorContext& cx) {
    gui::App& app = cx.app();
    const ui::UiPalette& palette = ui::ui_palette(app);
    StripInputs inputs;
    inputs.spread_label = std::string(texts::current_texts<texts::Catalogue>().bars_spread_label);
    inputs.advanced = ui::interface_mode(app) != 0;
    inputs.border = gui_kit::theme_color(app, "border");
    inputs.selected_fill = palette.selection;
    inputs.accent = palette.accent;
    inputs.editor = cx.weak_entity();
    DocumentTab* tab = editor.current();
    if (!tab) return inputs;
    const layout::model::Document& document = tab->history().current_state().layout;
    const std::size_t pages = document.pages.size();
    inputs.spreads = layout::model::page_spreads(document.setup.facing, pages);
    if (inputs.spreads.size() > kMostStripSpreads) inputs.spreads.resize(kMostStripSpreads);
    inputs.current_page = tab->current_page;
    inputs.labels.reserve(pages);
    inputs.sizes.reserve(pages);
    inputs.template_prefixes.reserve(pages);
    for (std::size_t p = 0; p < pages; ++p) {
        inputs.labels.push_back(layout::model::page_label(document, p));
        inputs.sizes.push_back(layout::model::page_size(document, p));
        inputs.template_prefixes.push_back(template_prefix(document, document.pages[p]));
    }
    for (const auto& [page, thumbnail] : tab->thumbnails) {
        if (!thumbnail.picture) continue;
        ShownThumbnail& shown = tab->shown_thumbnails[page];
        if (shown.source != thumbnail.picture)
            shown = {thumbnail.picture, ink_plates::as_picture(*thumbnail.picture)};
        inputs.thumbnails.emplace(static_cast<std::size_t>(page), shown.picture);
    }
    return inputs;
}

std::string spread_label(const StripInputs& inputs, const std::vector<std::size_t>& spread) {
    const auto label = [&](std::size_t page) {
        return page < inputs.labels.size() ? inputs.labels[page] : std::to_string(page + 1);
    };
    if (spread.empty()) return {};
    if (spread.size() == 1) return label(spread.front());
    const std::string a = label(spread[0]);
    const std::string b = label(spread[1]);
    return texts::fill_placeholders(inputs.spread_label, {{"a", a}, {"b", b}});
}

std::optional<gui::AnyElement> pages_strip(PagesStrip& state) {
    const StripInputs& inputs = *state.inputs;
    if (state.next >= inputs.spreads.size() || state.next >= kMostStripSpreads) return std::nullopt;
    const std::size_t n = state.next++;
    const std::vector<std::size_t>& spread = inputs.spreads[n];
    auto row = gui::div().flex_row().items_center();
    StripSpread pages{&inputs, &spread};
    while (auto page = strip_page_item(pages)) std::move(row).child(std::move(*page));
    auto box = gui::div()
                   .id(gui::ElementId("strip-spread-" + std::to_string(n)))
                   .flex_col()
                   .flex_none()
                   .items_center()
                   .p(gui::px(6))
                   .gap(gui::px(4))
                   .rounded(8);
    if (std::find(spread.begin(), spread.end(), inputs.current_page) != spread.end())
        std::move(box).bg(inputs.selected_fill);
    return std::move(box)
        .child(std::move(row))
        .child(gui::div().text_size(gui::px(12)).whitespace_nowrap().child_text(spread_label(inputs, spread)))
        .into_element();
}

std::optional<gui::AnyElement> strip_page_item(StripSpread& state) {
    if (state.next >= state.pages->size()) return std::nullopt;
    const StripInputs& inputs = *state.inputs;
    const std::size_t p = (*state.pages)[state.next++];
    const layout::model::PageSize size =
        p < inputs.sizes.size() ? inputs.sizes[p] : layout::model::PageSize{1.0, 1.0};
    const auto weak = inputs.editor;
    auto page = gui::div()
                    .id(gui::ElementId("strip-page-" + std::to_string(p)))
                    .w(gui::px(strip_page_width(size)))
                    .h(gui::px(kStripPageHeight))
                    .flex_none()
                    .relative()
                    .bg(gui::hsla(0, 0, 1, 1))
                    .border(1)
                    .border_color(inputs.border)
                    .overflow_hidden()
                    .cursor_pointer()
                    .on_drag(listeners::PageChipDrag{p}, listeners::page_chip_drag())
                    .drag_over<listeners::PageChipDrag>(gui::style().border(inputs.accent))
                    .drag_over<listeners::TemplateChipDrag>(gui::style().border(inputs.accent))
                    .on_drop<listeners::PageChipDrag>(listeners::page_chip_drop_listener(
                        weak, p,
                        [](Editor& e, std::uint64_t from, std::uint64_t to, gui::Window& w,
                           EditorContext& cx) { on_strip_page_drop_page(e, from, to, w, cx); }))
                    .on_drop<listeners::TemplateChipDrag>(listeners::template_chip_drop_listener(
                        weak, p,
                        [](Editor& e, std::uint64_t id, std::uint64_t to, gui::Window& w, EditorContext& cx) {
                            on_strip_page_drop_template(e, id, to, w, cx);
                        }))
                    .on_click(listeners::editor_element_listener<gui::ClickEvent>(
                        weak, [p](Editor& e, const gui::ClickEvent&, gui::Window& w, EditorContext& cx) {
                            on_strip_page_click(e, p, w, cx);
                        }));
    if (const auto found = inputs.thumbnails.find(p); found != inputs.thumbnails.end())
        std::move(page).child(gui::img(found->second).size(gui::percent(100), gui::percent(100)));
    if (inputs.advanced && p < inputs.template_prefixes.size() && !inputs.template_prefixes[p].empty())
        std::move(page).child(gui::div()
                                  .absolute()
                                  .top(gui::px(2))
                                  .left(gui::px(3))
                                  .text_size(gui::px(12))
                                  .text_color(gui::hsla(0.6666667f, 0.04035874f, 0.4372549f, 1))
                                  .child_text(inputs.template_prefixes[p]));
    return std::move(page).into_element();
}

void on_strip_page_click(Editor& editor, std::size_t page, gui::Window& window, EditorContext& cx) {
    if (editor.services && editor.services->show_page)
        editor.services->show_page(editor, page, false, window, cx);
}

void on_strip_page_drop_page(Editor& editor, std::uint64_t from, std::uint64_t to, gui::Window& window,
                             EditorContext& cx) {
    commands::move_pages(editor, window, cx, from, to);
}

void on_strip_page_drop_template(Editor& editor, std::uint64_t template_id, std::uint64_t page,
                                 gui::Window& window, EditorContext& cx) {
    const std::array pages{static_cast<std::size_t>(page)};
    commands::apply_template_to_pages(editor, window, cx, pages, true, template_id);
}

void on_pg_up(Editor& editor, std::size_t current, gui::Window& window, EditorContext& cx) {
    if (current > 0) commands::move_pages(editor, window, cx, current, current - 1);
}

void on_pg_down(Editor& editor, std::size_t current, gui::Window& window, EditorContext& cx) {
    commands::move_pages(editor, window, cx, current, current + 1);
}

}  // namespace bars

std::vector<gui::AnyElement> pages_strip_spreads(Editor& editor, gui::Window&, EditorContext& cx) {
    const bars::StripInputs inputs = bars::strip_inputs(editor, cx);
    bars::PagesStrip strip{&inputs};
    std::vector<gui::AnyElement> spreads;
    while (auto spread = bars::pages_strip(strip)) spreads.push_back(std::move(*spread));
    return spreads;
}

std::optional<std::size_t> current_strip_spread(const Editor& editor) {
    const DocumentTab* tab = editor.current();
    if (!tab) return std::nullopt;
    const layout::model::Document& document = tab->history().current_state().layout;
    const auto spreads = layout::model::page_spreads(document.setup.facing, document.pages.size());
    for (std::size_t n = 0; n < spreads.size() && n < bars::kMostStripSpreads; ++n)
        if (std::ranges::find(spreads[n], tab->current_page) != spreads[n].end()) return n;
    return std::nullopt;
}

}  // namespace quirel_app::editor
