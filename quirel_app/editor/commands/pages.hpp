#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>

#include "gui/window.hpp"
#include "layout/model/document.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor::commands {

// Which page template new pages get.
enum class PageTemplateChoice : std::uint8_t { None = 0, Given = 1, SameAsBefore = 2 };

// One call adds at most this many pages.
inline constexpr std::uint64_t kMostAddedPages = 1000;

// Edit bodies, tested without a view.
// Gives the listed pages the template (or none), skipping an index that is not a page; each such page
// shows every template item again. A template the document lacks changes nothing.
void set_page_template(layout::model::Document& document, std::span<const std::size_t> pages,
                       std::optional<layout::model::Id> template_id);
// Moves page `from` to `to` (cut to the pages there are) and renumbers the page links; false when `from`
// is not a page.
bool move_page(layout::model::Document& document, std::size_t from, std::size_t to);

// The `after` index of `add_pages` that puts the new pages before the first page.
inline constexpr std::size_t before_first_page = std::numeric_limits<std::size_t>::max();

// The page operations on the current document, one step each.
void add_pages(Editor& editor, gui::Window& window, EditorContext& cx, std::size_t after, std::uint64_t count,
               PageTemplateChoice choice, layout::model::Id template_id);
void apply_template_to_pages(Editor& editor, gui::Window& window, EditorContext& cx,
                             std::span<const std::size_t> pages, bool has_template,
                             layout::model::Id template_id);
void move_pages(Editor& editor, gui::Window& window, EditorContext& cx, std::size_t from, std::size_t to);
// Adds pages until the caret's story, else the first story of the selected frames, fits.
void autoflow_story(Editor& editor, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::commands
