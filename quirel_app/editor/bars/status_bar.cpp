#include "quirel_app/editor/bars/status_bar.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "gui/div.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/icons.hpp"
#include "gui_kit/style.hpp"
#include "gui_kit/theme.hpp"
#include "layout/compose/story_queries.hpp"
#include "layout/model/page_geometry.hpp"
#include "layout/model/story_text.hpp"
#include "quirel_app/editor/actions/catalogue.hpp"
#include "quirel_app/editor/bars/click_layer.hpp"
#include "quirel_app/editor/bars/regions.hpp"
#include "quirel_app/editor/bars/shown.hpp"
#include "quirel_app/editor/listeners/element_listeners.hpp"
#include "quirel_app/editor/numbers.hpp"
#include "quirel_app/editor/print_check/print_check.hpp"
#include "quirel_app/editor/widgets/text_tooltip.hpp"
#include "texts/areas/bars.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/language.hpp"
#include "texts/plural.hpp"
#include "texts/plural_catalogue.hpp"
#include "ui/fit/fit_label.hpp"
#include "ui/interface_mode.hpp"
#include "ui/palette.hpp"
#include "ui/widgets/icon_button.hpp"

namespace quirel_app::editor {

namespace bars {

namespace {

constexpr std::uint8_t kPrintCheckTab = 3;

std::uint32_t capped(std::size_t n) {
    return static_cast<std::uint32_t>(std::min<std::size_t>(n, std::numeric_limits<std::uint32_t>::max()));
}

template <typename Action>
gui::AnyElement nav_button(std::string id, std::string_view icon, std::string_view tip, bool disabled) {
    return ui::widgets::IconButton{.icon = gui::svg().path(std::string(icon)),
                                   .id = gui::ElementId(std::move(id)),
                                   .tooltip_text = std::string(tip),
                                   .action = gui::BoxedAction::of(Action{}),
                                   .disabled = disabled}
        .into_element();
}

gui::AnyElement fit_label(std::string id, std::string text) {
    return ui::fit::FitLabel{
        .hide_below = std::nullopt, .id = gui::ElementId(std::move(id)), .text = std::move(text)}
        .into_element();
}

gui::AnyElement page_navigation(const DocumentTab* tab, const layout::model::Document* document) {
    const auto& t = texts::current_texts<texts::BarsTexts>();
    const std::size_t pages = document ? document->pages.size() : 0;
    const std::size_t current = tab ? tab->current_page : 0;
    const PageButtons off = tab ? page_buttons(current, pages) : PageButtons{};
    return gui::div()
        .flex_row()
        .gap(gui::px(2))
        .flex_none()
        .items_center()
        .child(nav_button<quirel::FirstPage>("first-page", "icons/chevrons-left.svg", t.bars_first_page,
                                             off.back_disabled))
        .child(nav_button<quirel::PrevPage>("prev-page", "icons/chevron-left.svg", t.bars_prev_page,
                                            off.back_disabled))
        .child(gui::div()
                   .id("page-of")
                   .p_x(gui::px(4))
                   .whitespace_nowrap()
                   .cursor_pointer()
                   .on_click([](const gui::ClickEvent&, gui::Window& w, gui::App& app) {
                       w.dispatch_action(quirel::GoToPage{}, app);
                   })
                   .child_text(page_of_text(tab ? document : nullptr, current)))
        .child(nav_button<quirel::NextPage>("next-page", "icons/chevron-right.svg", t.bars_next_page,
                                            off.forward_disabled))
        .child(nav_button<quirel::LastPage>("last-page", "icons/chevrons-right.svg", t.bars_last_page,
                                            off.forward_disabled))
        .into_element();
}

gui::AnyElement print_check_pill(std::size_t findings, EditorContext& cx) {
    const ui::UiPalette& palette = ui::ui_palette(cx.app());
    const bool clean = findings == 0;
    const std::string text =
        clean ? std::string(texts::current_texts<texts::BarsTexts>().bars_ready_to_print)
              : texts::plural_text(texts::current_texts<texts::PluralCatalogue>().things_to_check,
                                   capped(findings));
    auto pill = gui::div()
                    .id("print-check")
                    .flex_row()
                    .min_w(gui::px(0))
                    .h(gui::px(22))
                    .p_x(gui::px(8))
                    .gap(gui::px(6))
                    .items_center()
                    .rounded(9999)
                    .cursor_pointer()
                    .text_color(clean ? palette.green : palette.amber)
                    .relative();
    if (!clean) std::move(pill).bg(palette.amber_tint);
    return std::move(pill)
        .child(gui::div()
                   .w(gui::px(13))
                   .h(gui::px(13))
                   .flex_none()
                   .child(gui_kit::icon(clean ? "icons/circle-check.svg" : "icons/triangle-alert.svg", 13)))
        .child(fit_label("print-check-text", text))
        .child(click_layer(
            cx.weak_entity(), [](Editor& e, gui::Window&, EditorContext& c) { open_print_check(e, c); },
            [](gui::Window&, gui::App& app) {
                const auto& t = texts::current_texts<texts::BarsTexts>();
                return widgets::text_tooltip(app, std::string(t.bars_print_check), std::nullopt,
                                             std::string(t.bars_print_check_hint));
            }))
        .into_element();
}

}  // namespace

std::string zoom_label(double zoom) {
    return std::to_string(static_cast<long long>(std::nearbyint(zoom * 100.0))) + "%";
}

std::vector<gui_kit::MenuItem> zoom_menu_items() {
    const auto& t = texts::current_texts<texts::BarsTexts>();
    using gui_kit::MenuItem;
    return {
        MenuItem::action_item(std::string(t.bars_zoom_in), gui::BoxedAction::of(quirel::ZoomIn{})),
        MenuItem::action_item(std::string(t.bars_zoom_out), gui::BoxedAction::of(quirel::ZoomOut{})),
        MenuItem::separator(),
        MenuItem::action_item(std::string(t.bars_fit_page), gui::BoxedAction::of(quirel::FitPage{})),
        MenuItem::action_item(std::string(t.bars_fit_spread), gui::BoxedAction::of(quirel::FitSpread{})),
        MenuItem::action_item(std::string(t.bars_actual_size), gui::BoxedAction::of(quirel::ActualSize{}))};
}

PageButtons page_buttons(std::size_t current, std::size_t pages) {
    return {current == 0, current + 1 >= pages};
}

std::string page_of_text(const layout::model::Document* document, std::size_t current) {
    const std::string page = document ? layout::model::page_label(*document, current) : std::string();
    const std::string count = std::to_string(document ? document->pages.size() : 0);
    return texts::fill_placeholders(texts::current_texts<texts::BarsTexts>().bars_page_of,
                                    {{"page", page}, {"count", count}});
}

CountedWords count_document_words(const layout::model::Document& document, std::uint64_t counter) {
    std::string all;
    bool first = true;
    for (const auto& story : document.stories) {
        if (!first) all.push_back('\n');
        first = false;
        all += layout::model::story_text_lines(story->blocks);
    }
    const auto count = layout::compose::count_words_chars(all);
    return {counter, count.words, count.characters};
}

CountedWords count_document_words(const layout::model::Document& document, std::uint64_t counter,
                                  WordCountMemo& memo) {
    // Pieces never run across the line between two blocks, so the counts of the chunks add up.
    const auto count_chunk = [](std::span<const layout::model::Block> chunk) {
        layout::model::BlockList blocks;
        for (const layout::model::Block& block : chunk) blocks.push_back(block);
        return layout::compose::count_words_chars(layout::model::story_text_lines(blocks));
    };
    CountedWords count{counter, 0, 0};
    add_chunk_counts(document, memo, count_chunk, [&](const layout::compose::WordCharCount& chunk) {
        count.words += chunk.words;
        count.characters += chunk.characters;
    });
    return count;
}

std::string word_count_text(const CountedWords& count) {
    const auto& plurals = texts::current_texts<texts::PluralCatalogue>();
    return texts::plural_text(plurals.words, capped(count.words)) + ", " +
           texts::plural_text(plurals.characters, capped(count.characters));
}

namespace {

// The current page's size in the document's units; empty without pages.
std::string page_size_text(const DocumentTab& tab, const doc_format::DocumentState& state) {
    const layout::model::Document& document = state.layout;
    if (document.pages.empty()) return {};
    const std::size_t page = std::min(tab.current_page, document.pages.size() - 1);
    const layout::model::PageSize page_size = layout::model::page_size(document, page);
    return format_size_in_units(state.settings->units, page_size.width, page_size.height);
}

}  // namespace

StatusShown status_shown(Editor& editor, gui::App& app) {
    const DocumentTab* tab = editor.current();
    const doc_format::DocumentState* state = tab ? &tab->history().current_state() : nullptr;
    const layout::model::Document* document = state ? &state->layout : nullptr;
    StatusShown shown;
    shown.document = tab != nullptr;
    shown.editing_template = tab && tab->history().edited_template;
    shown.zoom = editor.canvas ? editor.canvas.read(app).viewport.zoom : editor.zoom;
    shown.page = tab ? tab->current_page : 0;
    shown.pages = document ? document->pages.size() : 0;
    shown.page_of = page_of_text(tab ? document : nullptr, shown.page);
    if (state) shown.size = page_size_text(*tab, *state);
    shown.selected = tab ? tab->history().selection.size() : 0;
    if (document && ui::interface_mode(app) != 0) shown.words_counted_at = tab->history().edit_count;
    shown.findings = print_check::print_check_findings(editor, app)->size();
    shown.language = texts::current_language();
    return shown;
}

void open_print_check(Editor& editor, EditorContext& cx) {
    editor.inspector_tab = kPrintCheckTab;
    editor.panels_shown = true;
    cx.notify();
}

}  // namespace bars

gui::AnyElement status_bar(Editor& editor, gui::Window& window, EditorContext& cx) {
    gui::App& app = cx.app();
    DocumentTab* tab = editor.current();
    const doc_format::DocumentState* state = tab ? &tab->history().current_state() : nullptr;
    const layout::model::Document* document = state ? &state->layout : nullptr;
    const double zoom = editor.canvas ? editor.canvas.read(app).viewport.zoom : editor.zoom;

    auto bar = gui::div()
                   .id("status-bar")
                   .flex_row()
                   .h(gui::px(28))
                   .flex_none()
                   .min_w(gui::px(0))
                   .p_x(gui::px(10))
                   .gap(gui::px(14))
                   .items_center()
                   .bg(gui_kit::theme_color(app, "title_bar.background"))
                   .border_widths({1, 0, 0, 0})
                   .border_color(gui_kit::theme_color(app, "border"))
                   .text_size(gui::px(12))
                   .text_color(gui_kit::theme_color(app, "muted.foreground"))
                   .child(gui_kit::button("zoom-menu")
                              .label(bars::zoom_label(zoom))
                              .style(gui_kit::ButtonStyle::Ghost)
                              .dropdown_menu([](gui::Window&, gui::App&) { return bars::zoom_menu_items(); })
                              .into_element());
    const bool editing_template = tab && tab->history().edited_template;
    if (!editing_template) std::move(bar).child(bars::page_navigation(tab, document));

    std::move(bar).child(bars::fit_label("status-size", state ? bars::page_size_text(*tab, *state) : ""));

    const std::size_t selected = tab ? tab->history().selection.size() : 0;
    if (selected > 0)
        std::move(bar).child(bars::fit_label(
            "status-selected", texts::plural_text(texts::current_texts<texts::PluralCatalogue>().selected,
                                                  bars::capped(selected))));
    if (document && ui::interface_mode(app) != 0) {
        // Counted once per document state, reading only the chunks of text an edit changed; the memo
        // is the window's, asked for at every frame so that it stays.
        const auto memo = window.element_state<bars::WordCountMemo>(gui::element_id_hash("status-bar/words"),
                                                                    [] { return bars::WordCountMemo{}; });
        const std::uint64_t counter = tab->history().edit_count;
        if (!tab->word_count || tab->word_count->counter != counter)
            tab->word_count = bars::count_document_words(*document, counter, *memo);
        std::move(bar).child(bars::fit_label("status-words", bars::word_count_text(*tab->word_count)));
    }

    const print_check::Findings findings = print_check::print_check_findings(editor, app);
    return std::move(bar)
        .child(gui::div().grow(1).shrink(1).basis(gui::px(0)))
        .child(bars::print_check_pill(findings->size(), cx))
        .into_element();
}

}  // namespace quirel_app::editor
