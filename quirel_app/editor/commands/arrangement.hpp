#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "gui/window.hpp"
#include "layout/model/document.hpp"
#include "layout/model/item_lookup.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor::commands {

using layout::model::Document;
using layout::model::Id;

enum class AlignKind : std::uint8_t { Left, CentreAcross, Right, Top, CentreDown, Bottom };
enum class ArrangeMode : std::uint8_t { ToBack, ToFront, ByStep };

// The top-level list that holds the item and its index there; none for a child of a group.
std::optional<std::pair<layout::model::ItemListPlace, std::size_t>> top_level_place(const Document& document,
                                                                                    Id id);

// The page box of the tab's current page (clamped to the last page) of the document in view.
layout::model::Rect current_page_box(const Editor& editor);

// Edit bodies: each moves the found ids and skips the others.
void align_items(Document& document, std::span<const Id> ids, AlignKind kind,
                 std::optional<layout::model::Rect> page_box);
void distribute_items(Document& document, std::span<const Id> ids, bool across);
// Composes `m(centre)` onto each item and its descendants, about the centre of the item's own frame.
void turn_items(Document& document, std::span<const Id> ids,
                const std::function<geometry::Affine(geometry::Point centre)>& m);
void flip_items(Document& document, std::span<const Id> ids, bool across);
void rotate_items(Document& document, std::span<const Id> ids, double degrees);
void arrange_items(Document& document, std::span<const Id> ids, ArrangeMode mode, std::int64_t step);

// The Object menu's commands on the selection, one step each.
void align_objects(Editor& editor, gui::Window& window, EditorContext& cx, AlignKind kind, bool to_page);
void distribute_objects(Editor& editor, gui::Window& window, EditorContext& cx, bool across);
void flip_objects(Editor& editor, gui::Window& window, EditorContext& cx, bool across);
void rotate_objects(Editor& editor, gui::Window& window, EditorContext& cx, double degrees);
void arrange_objects(Editor& editor, gui::Window& window, EditorContext& cx, ArrangeMode mode,
                     std::int64_t step);

}  // namespace quirel_app::editor::commands
