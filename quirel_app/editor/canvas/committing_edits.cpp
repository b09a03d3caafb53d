#include "quirel_app/editor/canvas/committing_edits.hpp"

#include <algorithm>
#include <variant>

#include "doc/history.hpp"
#include "layout/model/item_lookup.hpp"
#include "layout/model/item_remove.hpp"
#include "layout/model/text_edit.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/undo_label.hpp"

namespace quirel_app::editor::canvas_edit {

namespace model = layout::model;

namespace {

model::Para* paragraph_of(model::Document& document, model::Id story, std::size_t index) {
    model::Story* s = model::find_story_mut(document, story);
    if (s == nullptr || index >= s->blocks.size()) return nullptr;
    return std::get_if<model::Para>(&s->blocks.make_mut(index));
}

bool holds_anchored_object(const model::Document& document, const AnchoredObjectRequest& request) {
    const model::Story* s = model::find_story(document, request.story);
    if (s == nullptr || request.paragraph >= s->blocks.size() || request.page >= document.pages.size())
        return false;
    const auto* para = std::get_if<model::Para>(&s->blocks[request.paragraph]);
    if (para == nullptr || request.run >= para->runs.size()) return false;
    const model::Run& run = para->runs[request.run];
    return run.special && std::holds_alternative<model::AnchoredObject>(*run.special);
}

}  // namespace

bool commit_canvas_edit(Editor& editor, doc::UndoText label, doc_format::DocumentState state,
                        std::vector<model::Id> selection, gui::Window& window, EditorContext& cx) {
    DocumentTab* tab = editor.current();
    if (tab == nullptr) return false;
    doc::DocumentHistory& history = tab->history();
    const std::uint64_t changes_before = history.selection_changes;
    const bool added = doc::commit_labeled_step(history, undo_label(label), std::move(state),
                                                std::move(selection), cx.app().now());
    invalidate_step_cache(editor);
    if (added || history.selection_changes != changes_before) canvas_refresh(editor, window, cx);
    return added;
}

bool add_guide(Editor& editor, doc::UndoText label, gui::Window& window, EditorContext& cx,
               const GuideRequest& request) {
    return object_edit(
        editor, window, cx, undo_label(label), [&](doc_format::DocumentState& state) -> EditResult {
            model::Document& d = state.layout;
            const model::Guide guide{request.position, request.vertical};
            if (request.on_template) {
                const auto master = std::ranges::find(d.masters, request.target, &model::Master::id);
                if (master != d.masters.end())
                    (request.right_page ? master->right : master->left).guides.push_back(guide);
            } else if (request.target < d.pages.size()) {
                d.pages.make_mut(request.target).guides.push_back(guide);
            }
            return {};
        });
}

bool release_anchored_item(Editor& editor, doc::UndoText label, gui::Window& window, EditorContext& cx,
                           const AnchoredObjectRequest& request) {
    DocumentTab* tab = editor.current();
    if (tab == nullptr || !holds_anchored_object(tab->history().current_state().layout, request))
        return false;
    doc_format::DocumentState copy = doc_format::clone_document_state(tab->history().current_state());
    model::Document& d = copy.layout;
    model::Para& para = *paragraph_of(d, request.story, request.paragraph);
    para.runs.erase(para.runs.begin() + static_cast<std::ptrdiff_t>(request.run));
    model::normalize_runs(para);
    model::Item item = model::clone_item(request.item);
    item.id = std::max<model::Id>(d.next_id, 1);
    d.next_id = item.id + 1;
    const model::Id id = item.id;
    d.pages.make_mut(request.page).items.make_mut().push_back(std::move(item));
    return commit_canvas_edit(editor, label, std::move(copy), {id}, window, cx);
}

bool delete_items(Editor& editor, doc::UndoText label, gui::Window& window, EditorContext& cx,
                  std::span<const model::Id> ids) {
    DocumentTab* tab = editor.current();
    if (tab == nullptr) return false;
    doc_format::DocumentState copy = doc_format::clone_document_state(tab->history().current_state());
    model::remove_items(copy.layout, ids);
    return commit_canvas_edit(editor, label, std::move(copy), {}, window, cx);
}

std::optional<std::size_t> item_position(std::vector<model::Item>::const_iterator& cursor,
                                         std::vector<model::Item>::const_iterator end,
                                         std::span<const model::Id> ids) {
    for (std::size_t i = 0; cursor != end; ++i) {
        const bool match = cursor->id == ids.front();
        ++cursor;
        if (match) return i;
    }
    return std::nullopt;
}

ai_bridge::ToolOutput no_match_reply() {
    return {"Nothing matches; nothing was changed.", std::nullopt, std::nullopt};
}

}  // namespace quirel_app::editor::canvas_edit
