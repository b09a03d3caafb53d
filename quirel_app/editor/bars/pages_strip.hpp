#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "gui/color.hpp"
#include "gui/element.hpp"
#include "layout/model/document.hpp"
#include "quirel_app/editor/editor.hpp"

namespace quirel_app::editor::bars {

inline constexpr std::size_t kMostStripSpreads = 500;

// What the strip shows of one render, prepared by the workspace from the current tab.
struct StripInputs {
    std::vector<std::vector<std::size_t>> spreads;
    std::size_t current_page = 0;
    std::vector<std::string> labels;
    std::string spread_label;  // "{a} and {b}"
    std::vector<layout::model::PageSize> sizes;
    std::unordered_map<std::size_t, std::shared_ptr<const gui::Image>> thumbnails;
    std::vector<std::string> template_prefixes;
    bool advanced = false;
    gui::Rgba border;
    gui::Rgba selected_fill;
    gui::Rgba accent;
    gui::WeakEntity<Editor> editor;
};

// The strip's inputs from the current tab; thumbnails are converted once and kept with the tab.
StripInputs strip_inputs(Editor& editor, EditorContext& cx);

// The width of a page drawn 64 high: kept to 20..140.
float strip_page_width(const layout::model::PageSize& size);

// The label under a spread: one page's label, or two joined by the template.
std::string spread_label(const StripInputs& inputs, const std::vector<std::size_t>& spread);

struct PagesStrip {
    const StripInputs* inputs = nullptr;
    std::size_t next = 0;
};
struct StripSpread {
    const StripInputs* inputs = nullptr;
    const std::vector<std::size_t>* pages = nullptr;
    std::size_t next = 0;
};

// The next spread's element ("strip-spread" and its number), none after the last.
std::optional<gui::AnyElement> pages_strip(PagesStrip& state);
// The next page's element of a spread ("strip-page" and its index), none after the last.
std::optional<gui::AnyElement> strip_page_item(StripSpread& state);

// The strip's page commands.
void on_strip_page_click(Editor& editor, std::size_t page, gui::Window& window, EditorContext& cx);
void on_strip_page_drop_page(Editor& editor, std::uint64_t from, std::uint64_t to, gui::Window& window,
                             EditorContext& cx);
void on_strip_page_drop_template(Editor& editor, std::uint64_t template_id, std::uint64_t page,
                                 gui::Window& window, EditorContext& cx);
// The Pages tab's "pg-up" and "pg-down": the current page one place earlier or later.
void on_pg_up(Editor& editor, std::size_t current, gui::Window& window, EditorContext& cx);
void on_pg_down(Editor& editor, std::size_t current, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::bars
