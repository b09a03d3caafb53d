#include "quirel_app/editor/editor.hpp"

#include <algorithm>
#include <chrono>

#include "base/fatal.hpp"
#include "base/part_times.hpp"
#include "layout/compose/story_text_model.hpp"
#include "layout/model/item_lookup.hpp"
#include "quirel_app/editor/tabs.hpp"

namespace quirel_app::editor {
namespace {

using layout::model::Id;
using layout::model::Item;

// Moves a caret that no longer fits its story to the end of the story's last paragraph.
void revalidate_caret(DocumentTab& tab, const layout::model::Document& document) {
    if (!tab.caret) return;
    const layout::model::Story* story = layout::model::find_story(document, tab.caret->story);
    if (!story) {
        tab.caret.reset();
        return;
    }
    auto fits = [&](const layout::model::TextPos& pos) {
        if (pos.paragraph >= story->blocks.size()) return false;
        const auto* para = std::get_if<layout::model::Para>(&story->blocks[pos.paragraph]);
        return para && pos.offset <= layout::model::paragraph_text_length(*para);
    };
    if (fits(tab.caret->head) && fits(tab.caret->anchor)) return;
    const layout::model::TextPos end = layout::compose::story_end_position(story->blocks);
    tab.caret->anchor = end;
    tab.caret->head = end;
}

void revalidate_cell(DocumentTab& tab, const layout::model::Document& document) {
    if (!tab.cell_selection) return;
    const CellSelection& cell = *tab.cell_selection;
    const layout::model::Story* story = layout::model::find_story(document, cell.story);
    const layout::model::Table* table = story && cell.block < story->blocks.size()
                                            ? std::get_if<layout::model::Table>(&story->blocks[cell.block])
                                            : nullptr;
    const auto found =
        table ? std::find_if(table->cells.begin(), table->cells.end(),
                             [&](const auto& c) { return c.row == cell.row && c.column == cell.column; })
              : std::vector<layout::model::Cell>::const_iterator{};
    if (!table || found == table->cells.end()) {
        tab.cell_selection.reset();
        return;
    }
    CellSelection& kept = *tab.cell_selection;
    if (kept.corner &&
        (kept.corner->row >= table->rows.size() || kept.corner->column >= table->columns.size()))
        kept.corner.reset();
    if (!kept.text) return;
    // Typing goes on at the end of the cell's text when its place is gone; a selection's end that is gone
    // leaves a plain caret.
    const std::vector<layout::model::Para>& paragraphs = found->paragraphs;
    const auto fits = [&](const layout::model::TextPos& pos) {
        return pos.paragraph < paragraphs.size()
                   ? pos.offset <= layout::model::paragraph_text_length(paragraphs[pos.paragraph])
                   : paragraphs.empty() && pos == layout::model::TextPos{};
    };
    if (kept.anchor && !fits(*kept.anchor)) kept.anchor.reset();
    if (!fits(*kept.text))
        kept.text = paragraphs.empty()
                        ? layout::model::TextPos{}
                        : layout::model::TextPos{paragraphs.size() - 1,
                                                 layout::model::paragraph_text_length(paragraphs.back())};
}

}  // namespace

gui::Entity<Editor> new_editor(gui::App& app, gui::WindowId window, EditorOptions options) {
    auto canvas = canvas::view::new_tile_canvas(app, window, nullptr, options.pool);
    auto tour = app.new_entity<ui::components::tour::Tour>(
        [&](gui::Context<ui::components::tour::Tour>&) { return ui::components::tour::Tour(app); });
    auto editor = app.new_entity<Editor>([&](EditorContext&) {
        Editor e;
        e.window = window;
        e.recent_files = std::move(options.recent_files);
        e.polygon_sides = std::clamp<std::uint16_t>(options.settings.polygon_sides, 3, 100);
        e.units = static_cast<doc_format::Units>(options.settings.units);
        e.check_spelling = options.settings.spelling;
        e.inspector_tab = std::min<std::uint8_t>(options.settings.panel_tab, 3);
        e.canvas = std::move(canvas);
        e.tour = std::move(tour);
        e.root_focus = app.new_focus_handle();
        e.canvas_focus = app.new_focus_handle();
        e.start_screen_focus = app.new_focus_handle();
        e.services = std::move(options.services);
        return e;
    });
    app.set_global(ActiveEditor{editor.downgrade()});
    return editor;
}

std::optional<gui::Entity<Editor>> active_editor(gui::App& app) {
    if (!app.has_global<ActiveEditor>()) return std::nullopt;
    auto editor = app.global<ActiveEditor>().editor.upgrade();
    if (!editor) return std::nullopt;
    return std::move(*editor);
}

const doc_format::DocumentState* view_document(const Editor& editor) {
    if (!editor.current()) return nullptr;
    if (editor.transient) return &editor.transient->state;
    return current_step_document(editor);
}

const doc_format::DocumentState* current_step_document(const Editor& editor) {
    const DocumentTab* tab = editor.current();
    return tab ? &tab->history().current_state() : nullptr;
}

std::vector<Id> selection_ids(const Editor& editor) {
    const DocumentTab* tab = editor.current();
    return tab ? tab->history().selection : std::vector<Id>{};
}

const Item* find_document_item(const layout::model::Document& document, Id id) {
    const auto location = layout::model::locate_item(document, id);
    if (const auto* page = std::get_if<layout::model::PageLocation>(&location)) return page->item;
    if (const auto* side = std::get_if<layout::model::TemplateLocation>(&location)) return side->item;
    return nullptr;
}

std::vector<Item> selected_objects(const Editor& editor) {
    std::vector<Item> items;
    const doc_format::DocumentState* state = view_document(editor);
    if (!state) return items;
    for (Id id : editor.current()->history().selection)
        if (const Item* item = find_document_item(state->layout, id)) items.push_back(*item);
    return items;
}

std::optional<StepLayout> clone_current_layout(Editor& editor) {
    DocumentTab* tab = editor.current();
    if (!tab) return std::nullopt;
    if (editor.transient) return editor.transient->layout;
    return current_layout(*tab);
}

void canvas_refresh(Editor& editor, gui::Window& window, EditorContext& cx) {
    if (editor.services && editor.services->canvas_refresh)
        editor.services->canvas_refresh(editor, window, cx);
}

void set_selection(Editor& editor, std::vector<Id> ids, EditorContext& cx) {
    if (DocumentTab* tab = editor.current()) {
        auto& history = tab->history();
        if (ids != history.selection) {
            history.selection = std::move(ids);
            ++history.selection_changes;
        }
        tab->cell_selection.reset();
    }
    cx.notify();
}

void invalidate_step_cache(Editor& editor) {
    editor.transient.reset();
    DocumentTab* tab = editor.current();
    if (!tab) return;
    const layout::model::Document& document = tab->history().current_state().layout;
    const std::size_t last = tab->history().edited_template
                                 ? (document.setup.facing ? 1 : 0)
                                 : (document.pages.empty() ? 0 : document.pages.size() - 1);
    tab->current_page = std::min(tab->current_page, last);
    const std::optional<TextCaret> caret = tab->caret;
    revalidate_caret(*tab, document);
    if (tab->caret != caret) editor.marked_range.reset();
    revalidate_cell(*tab, document);
}

bool needs_no_question(const DocumentTab& tab) {
    const auto& history = tab.history();
    return history.saved_step == history.current_step ||
           tab.session.autosave.no_journal_at == history.edit_count;
}

namespace {

// Pages composed at once beyond the one shown and the caret's; the rest of a long story follows in slices
// of this many pages more.
constexpr std::uint64_t pages_composed_ahead = 2;
constexpr std::uint64_t pages_per_slice = 6;

// The page the caret was on in the layout before, or none.
std::optional<std::uint64_t> caret_page(const DocumentTab& tab) {
    if (!tab.caret || !tab.layout_cache || !tab.layout_cache->composition) return std::nullopt;
    for (const auto& story : *tab.layout_cache->composition) {
        if (story.story_id != tab.caret->story || story.template_page || story.placements.empty()) continue;
        const std::size_t block =
            std::min<std::size_t>(tab.caret->head.paragraph, story.placements.size() - 1);
        for (std::size_t b = block + 1; b-- > 0;)
            if (story.placements[b].placed != 0) return story.placements[b].page_index;
    }
    return std::nullopt;
}

StepLayout lay_out_through(DocumentTab& tab, std::optional<std::uint64_t> page) {
    const auto& history = tab.history();
    if (tab.text_context.layout) tab.text_context.layout->needed_through_page = page;
    StepLayout built = lay_out_step(tab.text_context, history.current_state(), history.edited_template,
                                    history.selection_changes,
                                    tab.layout_cache ? &*tab.layout_cache : nullptr, history.edit_count);
    if (tab.text_context.layout) tab.text_context.layout->needed_through_page.reset();
    return built;
}

bool layout_fits(const DocumentTab& tab) {
    const auto& history = tab.history();
    return tab.layout_cache && tab.layout_cache->change_counter == history.selection_changes &&
           tab.layout_cache->template_key == history.edited_template;
}

// A slice asks the window's platform no more often than this, since asking reads the display's queue;
// it composes at least this long.
constexpr auto input_check_interval = std::chrono::microseconds(250);

std::function<bool()> input_waiting_on(gui::Window* window) {
    gui::WindowBackend* backend = window ? window->backend() : nullptr;
    if (backend == nullptr) return {};
    return [backend, next = std::chrono::steady_clock::now() + input_check_interval]() mutable {
        const auto now = std::chrono::steady_clock::now();
        if (now < next) return false;
        next = now + input_check_interval;
        return backend->input_waiting();
    };
}

}  // namespace

const StepLayout& current_layout(DocumentTab& tab) {
    if (layout_fits(tab)) return *tab.layout_cache;
    std::uint64_t needed = tab.current_page;
    if (const auto page = caret_page(tab)) needed = std::max<std::uint64_t>(needed, *page);
    tab.layout_cache = lay_out_through(tab, needed + pages_composed_ahead);
    return *tab.layout_cache;
}

bool compose_further(DocumentTab& tab, std::function<bool()> input_waiting) {
    if (!layout_fits(tab) || !tab.layout_cache->unfinished_from_page) return false;
    if (tab.text_context.layout) tab.text_context.layout->input_waiting = std::move(input_waiting);
    tab.layout_cache = lay_out_through(tab, *tab.layout_cache->unfinished_from_page + pages_per_slice);
    if (tab.text_context.layout) tab.text_context.layout->input_waiting = nullptr;
    return tab.layout_cache->unfinished_from_page.has_value();
}

const StepLayout& finished_layout(DocumentTab& tab) {
    const StepLayout& layout = current_layout(tab);
    if (!layout.unfinished_from_page) return layout;
    tab.layout_cache = lay_out_through(tab, std::nullopt);
    return *tab.layout_cache;
}

bool compose_slice(Editor& editor, std::uint32_t serial, gui::Window* window, EditorContext& cx) {
    const base::PartTimer timer(base::TimedPart::slice);
    const auto index = tab_with_serial(editor, serial);
    if (!index) return false;
    DocumentTab& tab = editor.tabs[*index];
    const bool unfinished = current_layout(tab).unfinished_from_page.has_value();
    if (unfinished && compose_further(tab, input_waiting_on(window)) && window && editor.current() == &tab)
        return true;
    tab.layout_slices_running = false;
    if (!unfinished) return false;
    // The pages strip, the print check and the overset warning read the finished layout.
    tab.print_check.findings = nullptr;
    if (window && editor.current() == &tab) canvas_refresh(editor, *window, cx);
    cx.notify();
    return false;
}

void finish_layout_in_slices(Editor& editor, gui::Window& window, EditorContext& cx) {
    DocumentTab* tab = editor.current();
    if (!tab || tab->layout_slices_running || !current_layout(*tab).unfinished_from_page) return;
    if (!editor.services || !editor.services->start_layout_slices) {
        (void)finished_layout(*tab);
        return;
    }
    tab->layout_slices_running = true;
    editor.services->start_layout_slices(editor, tab->serial(), window, cx);
}

}  // namespace quirel_app::editor
