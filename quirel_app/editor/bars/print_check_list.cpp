#include "quirel_app/editor/bars/print_check_list.hpp"

#include <cmath>
#include <variant>

#include "gui/div.hpp"
#include "gui_kit/style.hpp"
#include "gui_kit/theme.hpp"
#include "layout/model/item_edit.hpp"
#include "layout/model/page_geometry.hpp"
#include "quirel_app/editor/bars/regions.hpp"
#include "quirel_app/editor/commands/pages.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/listeners/element_listeners.hpp"
#include "quirel_app/editor/print_check/print_check.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "texts/catalogue.hpp"
#include "texts/fill_placeholders.hpp"
#include "ui/palette.hpp"

namespace quirel_app::editor {

namespace bars {

namespace {

using namespace print_check;
using C = texts::Catalogue;

std::string rounded(double value) {
    return std::to_string(static_cast<long long>(std::round(value)));
}

struct KindTexts {
    std::string_view C::*title;
    std::string_view C::*hint;
};

KindTexts kind_texts(const FindingKind& kind) {
    static constexpr KindTexts table[] = {
        {&C::bars_overset_title, &C::bars_overset_hint},   {&C::bars_font_title, &C::bars_font_hint},
        {&C::bars_ppi_title, &C::bars_ppi_hint},           {&C::bars_picture_title, &C::bars_picture_hint},
        {&C::bars_screen_title, &C::bars_screen_hint},     {&C::bars_ink_title, &C::bars_ink_hint},
        {&C::bars_off_page_title, &C::bars_off_page_hint}, {&C::bars_edge_title, &C::bars_edge_hint},
    };
    return table[kind.index()];
}

gui::AnyElement fix_button(const Finding& finding, std::size_t row, EditorContext& cx) {
    const auto& t = texts::current_texts<C>();
    const auto weak = cx.weak_entity();
    if (const Overset* overset = std::get_if<Overset>(&finding.kind)) {
        return widgets::indexed_label_button("fix-overset", static_cast<std::int64_t>(row),
                                             std::string(t.undo_pages_add), cx.app())
            .on_click(listeners::editor_element_listener<gui::ClickEvent>(
                weak, [story = overset->story](Editor& e, const gui::ClickEvent&, gui::Window& w,
                                               EditorContext& c) { fix_overset_story(e, story, w, c); }))
            .into_element();
    }
    return widgets::indexed_label_button("fix-trim", static_cast<std::int64_t>(row),
                                         std::string(t.bars_stretch_bleed), cx.app())
        .on_click(listeners::editor_element_listener<gui::ClickEvent>(
            weak, [item = finding.item, page = finding.page](
                      Editor& e, const gui::ClickEvent&, gui::Window& w,
                      EditorContext& c) { stretch_into_bleed(e, item, page, w, c); }))
        .into_element();
}

}  // namespace

FindingTexts finding_texts(const Finding& finding, const layout::model::Document& document) {
    const auto& t = texts::current_texts<C>();
    const KindTexts kind = kind_texts(finding.kind);
    const std::string page =
        finding.page ? layout::model::page_label(document, *finding.page) : std::string();
    std::string font, ppi, ink;
    if (const auto* missing = std::get_if<MissingFont>(&finding.kind)) font = missing->family;
    if (const auto* low = std::get_if<LowResolution>(&finding.kind)) ppi = rounded(low->ppi);
    if (const auto* much = std::get_if<TooMuchInk>(&finding.kind)) ink = rounded(much->ink);
    return {
        texts::fill_placeholders(t.*kind.title, {{"page", page}, {"font", font}, {"ppi", ppi}, {"ink", ink}}),
        std::string(t.*kind.hint)};
}

std::optional<gui::AnyElement> print_check_rows(PrintCheckRows& state, EditorContext& cx) {
    if (!state.findings || !state.document || state.next >= state.findings->size()) return std::nullopt;
    const std::size_t row = state.next++;
    const Finding& finding = (*state.findings)[row];
    gui::App& app = cx.app();
    const ui::UiPalette& palette = ui::ui_palette(app);
    const FindingTexts texts = finding_texts(finding, *state.document);
    auto header = gui::div()
                      .flex_row()
                      .items_center()
                      .gap(gui::px(8))
                      .child(gui::div()
                                 .w(gui::px(14))
                                 .h(gui::px(14))
                                 .flex_none()
                                 .text_color(finding.error ? palette.danger : palette.amber)
                                 .child(gui_kit::icon(
                                     finding.error ? "icons/triangle-alert.svg" : "icons/lightbulb.svg", 14)))
                      .child(gui::div()
                                 .text_size(gui::px(13))
                                 .font_weight(500)
                                 .grow(1)
                                 .shrink(1)
                                 .min_w(gui::px(0))
                                 .child_text(texts.title));
    auto element = gui::div()
                       .id(gui::ElementId("finding-" + std::to_string(row)))
                       .flex_col()
                       .padding({gui::px(10), gui::px(12), gui::px(10), gui::px(12)})
                       .gap(gui::px(4))
                       .border_widths({0, 0, 1, 0})
                       .border_color(gui_kit::theme_color(app, "border"))
                       .cursor_pointer()
                       .hover(gui::style().bg(gui_kit::theme_color(app, "foreground").scale_alpha(0.04f)))
                       .on_click(listeners::editor_element_listener<gui::ClickEvent>(
                           cx.weak_entity(), [page = finding.page, item = finding.item](
                                                 Editor& e, const gui::ClickEvent&, gui::Window& w,
                                                 EditorContext& c) { go_to_finding(e, page, item, w, c); }))
                       .child(std::move(header))
                       .child(gui::div()
                                  .text_size(gui::px(12))
                                  .text_color(gui_kit::theme_color(app, "muted.foreground"))
                                  .child_text(texts.hint));
    if (std::holds_alternative<Overset>(finding.kind) || std::holds_alternative<StopsAtEdge>(finding.kind))
        std::move(element).child(fix_button(finding, row, cx));
    return std::move(element).into_element();
}

void go_to_finding(Editor& editor, std::optional<std::uint64_t> page, std::optional<std::uint64_t> item,
                   gui::Window& window, EditorContext& cx) {
    if (page && editor.services && editor.services->show_page)
        editor.services->show_page(editor, static_cast<std::size_t>(*page), false, window, cx);
    if (item) set_selection(editor, {*item}, cx);
}

void fix_overset_story(Editor& editor, layout::model::Id story, gui::Window& window, EditorContext& cx) {
    std::vector<layout::model::Id> frames;
    if (DocumentTab* tab = editor.current()) {
        if (tab->caret) {
            tab->caret.reset();
            cx.notify();
        }
        if (const layout::model::Story* found =
                layout::model::find_story(tab->history().current_state().layout, story))
            frames = found->frames;
    }
    set_selection(editor, std::move(frames), cx);
    commands::autoflow_story(editor, window, cx);
}

geometry::Rect bounds_into_bleed(const layout::model::Document& document, std::size_t page,
                                 geometry::Rect bounds) {
    const layout::model::PageSize size = layout::model::page_size(document, page);
    const layout::model::Insets& bleed = document.setup.bleed;
    const bool left_hand = layout::model::is_left_page(document.setup, page);
    const double left = left_hand ? bleed.right : bleed.left;
    const double right = left_hand ? bleed.left : bleed.right;
    constexpr double near = print_check::kEdgeTolerance;
    if (std::abs(bounds.x0) < near) bounds.x0 = -left;
    if (std::abs(bounds.y0) < near) bounds.y0 = -bleed.top;
    if (std::abs(bounds.x1 - size.width) < near) bounds.x1 = size.width + right;
    if (std::abs(bounds.y1 - size.height) < near) bounds.y1 = size.height + bleed.bottom;
    return bounds;
}

void stretch_into_bleed(Editor& editor, std::optional<std::uint64_t> item, std::optional<std::uint64_t> page,
                        gui::Window& window, EditorContext& cx) {
    if (!item || !page || !editor.current()) return;
    object_edit(editor, window, cx, &C::undo_resize, [&](doc_format::DocumentState& state) -> EditResult {
        auto& document = state.layout;
        const layout::model::Item* found = find_document_item(document, *item);
        if (!found || found->transform != geometry::Affine::identity()) return {};
        layout::model::set_item_bounds(
            document, *item, bounds_into_bleed(document, static_cast<std::size_t>(*page), found->bounds));
        return {};
    });
}

}  // namespace bars

std::vector<gui::AnyElement> print_check_list(Editor& editor, gui::Window&, EditorContext& cx) {
    const print_check::Findings findings = print_check::print_check_findings(editor, cx.app());
    const DocumentTab* tab = editor.current();
    bars::PrintCheckRows rows{findings, 0, tab ? &tab->history().current_state().layout : nullptr};
    std::vector<gui::AnyElement> out;
    while (auto row = bars::print_check_rows(rows, cx)) out.push_back(std::move(*row));
    return out;
}

}  // namespace quirel_app::editor
