#include "quirel_app/editor/sheets/link_swatch_edits.hpp"

#include <algorithm>

#include "layout/model/item_lookup.hpp"
#include "layout/model/text_edit.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/text/caret_offsets.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::sheets {
namespace {

namespace model = layout::model;

void link_text(model::Document& document, const TextCaret& caret, const std::optional<model::Link>& link) {
    model::Story* story = model::find_story_mut(document, caret.story);
    if (!story) return;
    const auto [start, end] = text::ordered_range(caret);
    for (std::size_t i = start.paragraph; i <= end.paragraph && i < story->blocks.size(); ++i) {
        auto* para = std::get_if<model::Para>(&story->blocks.make_mut(i));
        if (!para) continue;
        const std::size_t length = model::paragraph_text_length(*para);
        const std::size_t from = i == start.paragraph ? std::min(start.offset, length) : 0;
        const std::size_t to = i == end.paragraph && end.offset < length ? end.offset : length;
        if (from >= to) continue;
        const std::size_t first = model::split_run_at(*para, from);
        const std::size_t last = model::split_run_at(*para, to);
        for (std::size_t r = first; r < last; ++r) para->runs[r].link = link;
        model::normalize_runs(*para);
    }
}

void link_objects(model::Document& document, const std::vector<model::Id>& selection,
                  const std::optional<model::Link>& link) {
    for (model::Id id : selection) {
        model::Item* item = model::find_layout_item_mut(document, id);
        if (!item) continue;
        model::visit_objects_mut(*item, [&](model::Item& visited) {
            if (!model::as_group(visited)) visited.link = link;
        });
    }
}

}  // namespace

void apply_link(Editor& editor, const std::optional<model::Link>& link, gui::Window& window,
                EditorContext& cx) {
    const DocumentTab* tab = editor.current();
    if (!tab) return;
    const bool text_range = tab->caret && tab->caret->anchor != tab->caret->head;
    if (!text_range && tab->history().selection.empty()) return;
    const std::optional<TextCaret> caret = text_range ? tab->caret : std::nullopt;
    const std::vector<model::Id> selection = tab->history().selection;
    object_edit(editor, window, cx, &texts::UndoTexts::undo_link, [&](doc_format::DocumentState& state) {
        if (caret)
            link_text(state.layout, *caret, link);
        else
            link_objects(state.layout, selection, link);
        return EditResult{};
    });
}

std::uint64_t put_swatch(model::SwatchBook& book, const SwatchRequest& request) {
    if (request.edit) {
        if (const model::Swatch* found = model::find_swatch_by_id(book, *request.edit)) {
            auto* swatch = const_cast<model::Swatch*>(found);  // found in `book`, which is ours to change
            swatch->name = request.name;
            swatch->color = request.color;
            return swatch->id;
        }
    }
    const std::uint64_t id = model::next_swatch_id(book);
    book.swatches.push_back(model::Swatch{.id = id, .name = request.name, .color = request.color});
    return id;
}

void apply_swatch(Editor& editor, const SwatchRequest& request, gui::Window& window, EditorContext& cx) {
    object_edit(editor, window, cx, &texts::UndoTexts::undo_colour, [&](doc_format::DocumentState& state) {
        put_swatch(state.layout.swatches, request);
        return EditResult{};
    });
}

}  // namespace quirel_app::editor::sheets
