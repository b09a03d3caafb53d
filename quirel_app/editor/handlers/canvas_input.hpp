#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "gui/events.hpp"
#include "layout/compose/composition_records.hpp"
#include "layout/model/document.hpp"
#include "quirel_app/editor/canvas/canvas_hit.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

// What a press, a key, the wheel, a pinch or a dropped file does on the canvas.
namespace quirel_app::editor::handlers {

void on_canvas_press(Editor& editor, const gui::MouseDownEvent& event, gui::Window& window,
                     EditorContext& cx);
void on_canvas_middle_press(Editor& editor, const gui::MouseDownEvent& event, gui::Window& window,
                            EditorContext& cx);
void on_canvas_scroll(Editor& editor, const gui::ScrollWheelEvent& event, gui::Window& window,
                      EditorContext& cx);
void on_canvas_pinch(Editor& editor, const gui::PinchEvent& event, gui::Window& window, EditorContext& cx);

// Moves and deletes text while a caret is set, nudges the selection otherwise; keys it does not take are
// left to the key bindings.
void on_canvas_key(Editor& editor, const gui::KeyDownEvent& event, gui::Window& window, EditorContext& cx);

// Opens documents and places pictures, text and library items, path by path.
void on_canvas_drop(Editor& editor, const std::vector<std::filesystem::path>& paths, gui::Window& window,
                    EditorContext& cx);

// The page placement under a document point (the nearest page when on none).
std::optional<layout::scene::PagePlacement> hit_rect_at(const canvas_edit::HitView& view, double x, double y);

// The position one composed line up or down from the caret, at the caret's x; none past the first or
// last line.
std::optional<layout::model::TextPos> caret_line_step(const layout::model::Document& document,
                                                      const layout::model::BlockList& blocks,
                                                      layout::model::TextPos caret, bool down,
                                                      const layout::compose::ComposedStory& lines);

// The start or end of the composed line holding the caret, as a paragraph position.
std::optional<layout::model::TextPos> caret_line_edge(const layout::model::Document& document,
                                                      const layout::model::BlockList& blocks,
                                                      layout::model::TextPos caret, bool at_end,
                                                      const layout::compose::ComposedStory& lines);

}  // namespace quirel_app::editor::handlers
