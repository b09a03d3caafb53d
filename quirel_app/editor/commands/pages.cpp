#include "quirel_app/editor/commands/pages.hpp"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "base/log.hpp"
#include "layout/compose/autoflow.hpp"
#include "layout/model/item_lookup.hpp"
#include "layout/model/pages.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/text/caret_offsets.hpp"
#include "texts/areas/undo.hpp"
#include "texts/lookup.hpp"
#include "texts/plural_catalogue.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::commands {
namespace {

using layout::model::Document;
using layout::model::Id;

constexpr std::string_view log_target = "quirel_app::editor::commands";

bool has_template(const Document& document, Id id) {
    return std::ranges::any_of(document.masters, [&](const auto& m) { return m.id == id; });
}

// Map entries by page index from `from` on moved `by` places later.
template <typename Map>
void shift_pages(Map& by_page, std::size_t from, std::size_t by) {
    Map shifted;
    shifted.reserve(by_page.size());
    for (auto& [page, value] : by_page) shifted.emplace(page >= from ? page + by : page, std::move(value));
    by_page = std::move(shifted);
}

}  // namespace

void set_page_template(Document& document, std::span<const std::size_t> pages,
                       std::optional<Id> template_id) {
    if (template_id && !has_template(document, *template_id)) return;
    for (std::size_t index : pages) {
        if (index >= document.pages.size()) continue;  // a page gone meanwhile: the rest still take it
        layout::model::Page& page = document.pages.make_mut(index);
        page.master = template_id;
        page.hidden_master_items = {};
        for (layout::model::Item& item : page.items.make_mut())
            layout::model::visit_objects_mut(item, [](layout::model::Item& i) { i.overrides.reset(); });
    }
}

bool move_page(Document& document, std::size_t from, std::size_t to) {
    if (from >= document.pages.size()) return false;
    layout::model::Page page = document.pages[from];
    document.pages.erase(document.pages.begin() + static_cast<std::ptrdiff_t>(from));
    const std::size_t at = std::min(to, document.pages.size());
    document.pages.insert(document.pages.begin() + static_cast<std::ptrdiff_t>(at), std::move(page));
    layout::model::remap_document_page_refs(document, layout::model::move_page_mapping(from, at));
    return true;
}

void add_pages(Editor& editor, gui::Window& window, EditorContext& cx, std::size_t after, std::uint64_t count,
               PageTemplateChoice choice, Id template_id) {
    if (!editor.current()) return;
    std::optional<std::size_t> first;
    std::size_t added_count = 0;
    const bool added =
        object_edit(editor, window, cx, &texts::UndoTexts::undo_pages_add,
                    [&](doc_format::DocumentState& state) -> EditResult {
                        Document& document = state.layout;
                        std::optional<Id> master;
                        if (choice == PageTemplateChoice::Given) master = template_id;
                        if (choice == PageTemplateChoice::SameAsBefore && after < document.pages.size())
                            master = document.pages[after].master;
                        const std::uint64_t n = count == 0 ? 1 : std::min(count, kMostAddedPages);
                        const std::optional<std::size_t> at =
                            after == before_first_page ? std::nullopt : std::optional<std::size_t>(after);
                        auto inserted = layout::model::insert_pages(document, at, n, master);
                        if (!inserted) {
                            // The unchanged copy is committed all the same, which adds no step.
                            base::log(base::LogLevel::Info, log_target,
                                      "pages not added: " +
                                          std::string(layout::model::model_error_text(inserted.error())));
                            return {};
                        }
                        first = *inserted;
                        added_count = n;
                        return {};
                    });
    // The thumbnails follow their pages: the strip shows each later page's own picture at once, and the
    // new pages none until theirs is drawn.
    if (added && first) {
        DocumentTab& tab = *editor.current();
        shift_pages(tab.thumbnails, *first, added_count);
    }
    if (added && first && editor.services->show_page)
        editor.services->show_page(editor, *first, true, window, cx);
}

void apply_template_to_pages(Editor& editor, gui::Window& window, EditorContext& cx,
                             std::span<const std::size_t> pages, bool has_template, Id template_id) {
    object_edit(editor, window, cx, &texts::UndoTexts::undo_pages_template,
                [&](doc_format::DocumentState& state) -> EditResult {
                    set_page_template(state.layout, pages,
                                      has_template ? std::optional<Id>(template_id) : std::nullopt);
                    return {};
                });
}

void move_pages(Editor& editor, gui::Window& window, EditorContext& cx, std::size_t from, std::size_t to) {
    if (from == to) return;
    object_edit(editor, window, cx, &texts::UndoTexts::undo_pages_move,
                [&](doc_format::DocumentState& state) -> EditResult {
                    move_page(state.layout, from, to);
                    return {};
                });
    // The pages strip asks for the place it dropped on, even past the end.
    DocumentTab* tab = editor.current();
    if (tab && tab->current_page != to) {
        tab->current_page = to;
        cx.notify();
    }
}

void autoflow_story(Editor& editor, gui::Window& window, EditorContext& cx) {
    DocumentTab* tab = editor.current();
    if (!tab || tab->history().edited_template) return;
    std::optional<Id> story;
    if (tab->caret) {
        story = tab->caret->story;
    } else {
        const std::vector<Id> stories =
            text::stories_of_items(tab->history().current_state().layout, selection_ids(editor));
        if (!stories.empty()) story = stories.front();
    }
    if (!story) return;
    std::expected<std::uint64_t, layout::model::ModelError> result = 0;
    std::shared_ptr<layout::compose::LayoutContext> context = tab->text_context.layout;
    const layout::compose::CompositionJob job{.file_name = tab->text_context.name,
                                              .date = layout::compose::today_utc()};
    object_edit(editor, window, cx, &texts::UndoTexts::undo_pages_autoflow,
                [&](doc_format::DocumentState& state) -> EditResult {
                    if (context) result = layout::compose::autoflow(state.layout, *story, *context, job);
                    return {};
                });
    canvas_refresh(editor, window, cx);
    if (result) {
        const auto shown = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(*result, std::numeric_limits<std::uint32_t>::max()));
        ui::show_toast(
            {texts::plural_text(texts::current_texts<texts::PluralCatalogue>().added_pages_to_fit, shown)},
            cx.app());
    } else {
        ui::show_toast(
            {.message = std::string(layout::model::model_error_text(result.error())), .sticky = true},
            cx.app());
    }
}

}  // namespace quirel_app::editor::commands
