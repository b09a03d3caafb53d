#include "quirel_app/editor/bars/pages_strip.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

#include "gui/app.hpp"
#include "gui/div.hpp"
#include "gui/elements.hpp"
#include "gui/text_system.hpp"
#include "gui_kit/theme.hpp"
#include "layout/model/page_geometry.hpp"
#include "quirel_app/editor/bars/regions.hpp"
#include "quirel_app/editor/bars/scroll_follow.hpp"
#include "quirel_app/editor/commands/pages.hpp"
#include "quirel_app/editor/listeners/chip_drags.hpp"
#include "quirel_app/editor/listeners/element_listeners.hpp"
#include "quirel_app/editor/saving/thumbnails.hpp"
#include "texts/areas/bars.hpp"
#include "texts/fill_placeholders.hpp"
#include "ui/interface_mode.hpp"
#include "ui/palette.hpp"

namespace quirel_app::editor {

namespace bars {

namespace {

constexpr float kStripPageHeight = 64;
constexpr float kSpreadPadding = 6;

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

std::size_t strip_spread_of(bool facing, std::size_t page) {
    return facing ? (page + 1) / 2 : page;
}

std::pair<std::size_t, std::size_t> StripPlan::spreads_within(double from, double to) const {
    // lefts[n + 1] - gap is spread n's right.
    const auto reach = std::lower_bound(lefts.begin() + 1, lefts.end(), from + kStripGap);
    const auto first = static_cast<std::size_t>(reach - (lefts.begin() + 1));
    const auto past = std::upper_bound(lefts.begin(), lefts.end() - 1, to);
    const auto end = static_cast<std::size_t>(past - lefts.begin());
    return {std::min(first, spreads.size()), std::max(std::min(first, spreads.size()), end)};
}

namespace {

bool same_style(const gui::TextStyle& a, const gui::TextStyle& b) {
    return (a.families == b.families || (a.families && b.families && *a.families == *b.families)) &&
           a.size == b.size && a.weight == b.weight && a.italic == b.italic;
}

bool fits(const StripPlan& plan, const layout::model::Document& document, std::string_view label_template,
          const gui::TextStyle& style, float rem) {
    if (plan.facing != document.setup.facing || plan.rem != rem || plan.spread_label != label_template ||
        plan.page_size != layout::model::PageSize{document.setup.width, document.setup.height} ||
        plan.sections != document.sections || plan.prefixes.size() != document.masters.size() ||
        !same_style(plan.label_style, style))
        return false;
    for (std::size_t i = 0; i < document.masters.size(); ++i)
        if (plan.prefixes[i].first != document.masters[i].id ||
            plan.prefixes[i].second != document.masters[i].prefix)
            return false;
    // Shared chunks compare at once: only a change to the pages looks at them.
    return plan.pages == document.pages;
}

}  // namespace

std::shared_ptr<const StripPlan> strip_plan(const DocumentTab& tab, gui::Window& window, gui::App& app,
                                            std::shared_ptr<const StripPlan> kept) {
    const layout::model::Document& document = tab.history().current_state().layout;
    const std::string_view label_template = texts::current_texts<texts::BarsTexts>().bars_spread_label;
    // The spread's label: text of size 12 that does not wrap, in the window's interface font.
    gui::TextStyle style = window.text_style();
    style.size = 12;
    style.no_wrap = true;
    if (kept && fits(*kept, document, label_template, style, window.rem_size())) return kept;

    auto plan = std::make_shared<StripPlan>();
    plan->pages = document.pages;
    plan->sections = document.sections;
    for (const layout::model::Master& master : document.masters)
        plan->prefixes.emplace_back(master.id, master.prefix);
    plan->page_size = {document.setup.width, document.setup.height};
    plan->facing = document.setup.facing;
    plan->spread_label = std::string(label_template);
    plan->label_style = style;
    plan->rem = window.rem_size();
    plan->spreads = layout::model::page_spreads(document.setup.facing, document.pages.size());
    if (plan->spreads.size() > kMostStripSpreads) plan->spreads.resize(kMostStripSpreads);
    const std::size_t pages = plan->spreads.empty() ? 0 : plan->spreads.back().back() + 1;
    plan->labels.reserve(pages);
    plan->sizes.reserve(pages);
    plan->template_prefixes.reserve(pages);
    for (std::size_t p = 0; p < pages; ++p) {
        plan->labels.push_back(layout::model::page_label(document, p));
        plan->sizes.push_back(layout::model::page_size(document, p));
        plan->template_prefixes.push_back(template_prefix(document, document.pages[p]));
    }
    // Each spread as its box lays out: its pages side by side or its label, whichever is wider.
    gui::TextSystem& text_system = app.text_system();
    plan->lefts.reserve(plan->spreads.size() + 1);
    double left = 0;
    for (const std::vector<std::size_t>& spread : plan->spreads) {
        plan->lefts.push_back(left);
        float row = 0;
        for (std::size_t p : spread) row += strip_page_width(plan->sizes[p]);
        const std::string label = spread_label(*plan, spread);
        const float label_width =
            text_system.shared_layout(label, style, std::nullopt, plan->rem)->size.width;
        left += std::max(row, label_width) + 2 * kSpreadPadding + kStripGap;
    }
    plan->lefts.push_back(left);
    return plan;
}

StripInputs strip_inputs(Editor& editor, gui::Window& window, EditorContext& cx) {
    gui::App& app = cx.app();
    const ui::UiPalette& palette = ui::ui_palette(app);
    StripInputs inputs;
    inputs.advanced = ui::interface_mode(app) != 0;
    inputs.border = gui_kit::theme_color(app, "border");
    inputs.selected_fill = palette.selection;
    inputs.accent = palette.accent;
    inputs.editor = cx.weak_entity();
    DocumentTab* tab = editor.current();
    if (!tab) {
        inputs.plan = std::make_shared<const StripPlan>();
        return inputs;
    }
    // One plan per window, made again only when what it was made from changed.
    const auto kept = window.element_state<std::shared_ptr<const StripPlan>>(
        gui::element_id_hash("pages-strip/plan"), [] { return std::shared_ptr<const StripPlan>(); });
    *kept = strip_plan(*tab, window, app, std::move(*kept));
    inputs.plan = *kept;
    inputs.current_page = tab->current_page;
    return inputs;
}

void take_strip_thumbnails(StripInputs& inputs, DocumentTab& tab, std::size_t first, std::size_t end) {
    const StripPlan& plan = *inputs.plan;
    for (std::size_t n = first; n < std::min(end, plan.spreads.size()); ++n)
        for (std::size_t page : plan.spreads[n]) {
            const auto found = tab.thumbnails.find(page);
            if (found == tab.thumbnails.end() || !found->second.picture) continue;
            inputs.thumbnails.emplace(page, found->second.picture);
        }
}

std::string spread_label(const StripPlan& plan, const std::vector<std::size_t>& spread) {
    const auto label = [&](std::size_t page) {
        return page < plan.labels.size() ? plan.labels[page] : std::to_string(page + 1);
    };
    if (spread.empty()) return {};
    if (spread.size() == 1) return label(spread.front());
    const std::string a = label(spread[0]);
    const std::string b = label(spread[1]);
    return texts::fill_placeholders(plan.spread_label, {{"a", a}, {"b", b}});
}

std::optional<gui::AnyElement> pages_strip(PagesStrip& state) {
    const StripInputs& inputs = *state.inputs;
    const StripPlan& plan = *inputs.plan;
    if (state.next >= plan.spreads.size() || state.next >= state.end) return std::nullopt;
    const std::size_t n = state.next++;
    const std::vector<std::size_t>& spread = plan.spreads[n];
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
        .child(gui::div().text_size(gui::px(12)).whitespace_nowrap().child_text(spread_label(plan, spread)))
        .into_element();
}

std::optional<gui::AnyElement> strip_page_item(StripSpread& state) {
    if (state.next >= state.pages->size()) return std::nullopt;
    const StripInputs& inputs = *state.inputs;
    const StripPlan& plan = *inputs.plan;
    const std::size_t p = (*state.pages)[state.next++];
    const layout::model::PageSize size =
        p < plan.sizes.size() ? plan.sizes[p] : layout::model::PageSize{1.0, 1.0};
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
    if (inputs.advanced && p < plan.template_prefixes.size() && !plan.template_prefixes[p].empty())
        std::move(page).child(gui::div()
                                  .absolute()
                                  .top(gui::px(2))
                                  .left(gui::px(3))
                                  .text_size(gui::px(12))
                                  .text_color(gui::hsla(0.6666667f, 0.04035874f, 0.4372549f, 1))
                                  .child_text(plan.template_prefixes[p]));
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

std::vector<gui::AnyElement> pages_strip_spreads(Editor& editor, gui::Window& window, EditorContext& cx) {
    bars::StripInputs inputs = bars::strip_inputs(editor, window, cx);
    if (DocumentTab* tab = editor.current())
        bars::take_strip_thumbnails(inputs, *tab, 0, bars::kMostStripSpreads);
    bars::PagesStrip strip{&inputs};
    std::vector<gui::AnyElement> spreads;
    while (auto spread = bars::pages_strip(strip)) spreads.push_back(std::move(*spread));
    return spreads;
}

namespace bars {

StripRange strip_range(Editor& editor, gui::Window& window, EditorContext& cx) {
    struct Followed {
        std::shared_ptr<FollowedView> view = std::make_shared<FollowedView>();
        std::optional<std::size_t> page;
    };
    const auto followed =
        window.element_state<Followed>(gui::element_id_hash("pages-strip/shown"), [] { return Followed{}; });
    FollowedView& view = *followed->view;
    StripRange range;
    range.inputs = strip_inputs(editor, window, cx);
    range.view = followed->view;
    const StripPlan& plan = *range.inputs.plan;
    const std::size_t count = plan.spreads.size();
    range.count = count;
    DocumentTab* tab = editor.current();
    if (!tab || count == 0) return range;

    // In the row's content, unscrolled: spread n spans [left(n), right(n)].
    const auto left = [&](std::size_t n) { return kStripPadding + plan.lefts[n]; };
    const auto right = [&](std::size_t n) { return kStripPadding + plan.lefts[n + 1] - kStripGap; };
    const float width = view.width > 0 ? view.width : window.viewport_size().width;
    double from = view.scroll ? -view.scroll->scroll_offset.x : 0;
    const std::size_t current = strip_spread_of(plan.facing, tab->current_page);
    // The row follows the current spread into view (follow_child) when the page changes; done here
    // already, so that the spreads built are the ones it shows.
    if (followed->page != tab->current_page) {
        followed->page = tab->current_page;
        if (current < count && (left(current) < from || right(current) > from + width)) {
            from = std::max(0.0, (left(current) + right(current)) / 2 - width / 2);
            if (view.scroll) view.scroll->scroll_offset.x = -static_cast<float>(from);
        }
    }
    // A row's width either side, so a short scroll shows built spreads while the next frame comes.
    const auto [first, end] =
        plan.spreads_within(from - kStripPadding - width, from - kStripPadding + 2.0 * width);
    view.built_from = first == 0 ? -std::numeric_limits<float>::infinity() : static_cast<float>(left(first));
    view.built_to =
        end >= count ? std::numeric_limits<float>::infinity() : static_cast<float>(right(end - 1));
    range.first = first;
    range.end = end;
    if (current >= first && current < end) range.current = current;

    // Thumbnails are made for the spreads built, and let go of far from them. The editor's tick starts
    // their render: started here, it would take cores from the tiles of the change just shown.
    if (first < end)
        (void)want_thumbnails(*tab, plan.spreads[first].front(), plan.spreads[end - 1].back() + 1);
    take_strip_thumbnails(range.inputs, *tab, first, end);
    return range;
}

StripShown strip_shown(const StripRange& range, std::string template_text) {
    const StripInputs& inputs = range.inputs;
    StripShown shown;
    shown.plan = inputs.plan;
    shown.first = range.first;
    shown.end = range.end;
    shown.current_page = inputs.current_page;
    shown.current = range.current;
    shown.thumbnails.assign(inputs.thumbnails.begin(), inputs.thumbnails.end());
    std::ranges::sort(shown.thumbnails, {}, [](const auto& thumbnail) { return thumbnail.first; });
    shown.advanced = inputs.advanced;
    shown.border = inputs.border;
    shown.selected_fill = inputs.selected_fill;
    shown.accent = inputs.accent;
    shown.template_text = std::move(template_text);
    shown.language = texts::current_language();
    return shown;
}

}  // namespace bars

ShownStrip shown_strip_spreads(const bars::StripRange& range) {
    ShownStrip shown;
    shown.view = range.view;
    const bars::StripPlan& plan = *range.inputs.plan;
    const std::size_t count = range.count;
    if (count == 0) return shown;
    const auto space = [](double w) {
        return gui::div().w(gui::px(static_cast<float>(w))).h(gui::px(1)).flex_none().into_element();
    };
    // The spreads not built keep their space, gaps included, so the scroll extent stays the same.
    if (range.first > 0) shown.children.push_back(space(plan.lefts[range.first] - bars::kStripGap));
    const std::size_t lead = shown.children.size();
    bars::PagesStrip strip{&range.inputs, range.first, range.end};
    while (auto spread = bars::pages_strip(strip)) shown.children.push_back(std::move(*spread));
    if (range.end < count)
        shown.children.push_back(space(plan.lefts[count] - plan.lefts[range.end] - bars::kStripGap));
    if (range.current) shown.current = lead + (*range.current - range.first);
    return shown;
}

}  // namespace quirel_app::editor
