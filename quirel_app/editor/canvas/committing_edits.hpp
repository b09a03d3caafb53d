#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ai_bridge/tool_output.hpp"
#include "doc/edit_step.hpp"
#include "doc_format/document_state.hpp"
#include "layout/model/item.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor::canvas_edit {

// Commits a state with its label and selection, drops the cached layout and refreshes the canvas when a
// step was added or the selection changed; without a current tab the state is dropped. True when a step
// was added.
bool commit_canvas_edit(Editor& editor, doc::UndoText label, doc_format::DocumentState state,
                        std::vector<layout::model::Id> selection, gui::Window& window, EditorContext& cx);

struct GuideRequest {
    bool on_template = false;
    bool right_page = false;
    std::uint64_t target = 0;  // a template's id on a template, else a page index
    double position = 0.0;
    bool vertical = false;
};

// Adds a ruler guide to a page or a template side; an unknown target adds no step.
bool add_guide(Editor& editor, doc::UndoText label, gui::Window& window, EditorContext& cx,
               const GuideRequest& request);

struct AnchoredObjectRequest {
    layout::model::Item item;
    layout::model::Id story = 0;
    std::size_t paragraph = 0;
    std::size_t run = 0;
    std::size_t page = 0;
};

// Takes an object anchored in text out of its story and puts it, selected and with a new id, on a page.
// When the story, paragraph, object run or page does not exist nothing changes.
bool release_anchored_item(Editor& editor, doc::UndoText label, gui::Window& window, EditorContext& cx,
                           const AnchoredObjectRequest& request);

// Removes the items (inside groups too) and commits with nothing selected.
bool delete_items(Editor& editor, doc::UndoText label, gui::Window& window, EditorContext& cx,
                  std::span<const layout::model::Id> ids);

// The position, from the cursor, of the first item whose id is the first of `ids`; the cursor is left past
// it, or at the end when none matches. `ids` must not be empty.
std::optional<std::size_t> item_position(std::vector<layout::model::Item>::const_iterator& cursor,
                                         std::vector<layout::model::Item>::const_iterator end,
                                         std::span<const layout::model::Id> ids);

// What the assistant's tools answer when a replacement matched nothing.
ai_bridge::ToolOutput no_match_reply();

}  // namespace quirel_app::editor::canvas_edit
