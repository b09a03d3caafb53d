#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gui/color.hpp"
#include "gui/element.hpp"
#include "gui/style.hpp"
#include "gui/window.hpp"
#include "layout/model/document.hpp"
#include "quirel_app/editor/bars/scroll_follow.hpp"
#include "quirel_app/editor/editor.hpp"
#include "texts/language.hpp"

namespace quirel_app::editor::bars {

inline constexpr std::size_t kMostStripSpreads = 500;
// The strip row's padding across and the gap between its children.
inline constexpr float kStripPadding = 10;
inline constexpr float kStripGap = 6;

// What the strip shows of a document's pages: its spreads, each page's label, size and template prefix,
// and where each spread starts. Kept while the pages, numbering, templates and label font stay, so a
// key typed in a book costs no walk over its pages.
struct StripPlan {
    // What the plan was made from.
    layout::model::PageList pages;
    std::vector<layout::model::Section> sections;
    std::vector<std::pair<layout::model::Id, std::string>> prefixes;  // by template
    layout::model::PageSize page_size;
    bool facing = false;
    std::string spread_label;  // "{a} and {b}"
    gui::TextStyle label_style;
    float rem = 16;

    std::vector<std::vector<std::size_t>> spreads;  // the first 500
    std::vector<std::string> labels;                // for the pages of those spreads
    std::vector<layout::model::PageSize> sizes;
    std::vector<std::string> template_prefixes;
    // Spread n's left from the first spread's; the last entry is past the last spread and its gap.
    std::vector<double> lefts;

    // The spreads [first, end) that reach into [from, to], from the first spread's left.
    std::pair<std::size_t, std::size_t> spreads_within(double from, double to) const;
};

// The plan of the tab's current document, `kept` when it still fits.
std::shared_ptr<const StripPlan> strip_plan(const DocumentTab& tab, gui::Window& window, gui::App& app,
                                            std::shared_ptr<const StripPlan> kept);

// What the strip shows of one render, prepared by the workspace from the current tab.
struct StripInputs {
    std::shared_ptr<const StripPlan> plan;
    std::size_t current_page = 0;
    std::unordered_map<std::size_t, std::shared_ptr<const gui::Image>> thumbnails;
    bool advanced = false;
    gui::Rgba border;
    gui::Rgba selected_fill;
    gui::Rgba accent;
    gui::WeakEntity<Editor> editor;
};

// The strip's inputs from the current tab, without thumbnails.
StripInputs strip_inputs(Editor& editor, gui::Window& window, EditorContext& cx);
// Adds the thumbnails of the spreads [first, end): converted once and kept with the tab.
void take_strip_thumbnails(StripInputs& inputs, DocumentTab& tab, std::size_t first, std::size_t end);

// The spreads the strip row builds this frame, near its scroll position: the strip's inputs with their
// thumbnails, spreads [first, end) of `count`, and the current spread when it is among them.
struct StripRange {
    StripInputs inputs;
    std::size_t first = 0, end = 0, count = 0;
    std::optional<std::size_t> current;
    std::shared_ptr<FollowedView> view;
};
// Follows the current page into view when it changed, works out the spreads to build and asks for
// their thumbnails.
StripRange strip_range(Editor& editor, gui::Window& window, EditorContext& cx);

// All the strip row shows, by value: the row is kept while it compares equal. A thumbnail drawn again
// is a new picture, so it shows at once.
struct StripShown {
    std::shared_ptr<const StripPlan> plan;  // made again whenever what it was made from changed
    std::size_t first = 0, end = 0, current_page = 0;
    std::optional<std::size_t> current;
    std::vector<std::pair<std::size_t, std::shared_ptr<const gui::Image>>> thumbnails;  // by page
    bool advanced = false;
    gui::Rgba border, selected_fill, accent;
    std::string template_text;  // beside the strip in the advanced mode
    texts::Language language = texts::Language::English;
    friend bool operator==(const StripShown&, const StripShown&) = default;
};
StripShown strip_shown(const StripRange& range, std::string template_text);

// The strip's spread that holds a page, counted as page_spreads does.
std::size_t strip_spread_of(bool facing, std::size_t page);

// The width of a page drawn 64 high: kept to 20..140.
float strip_page_width(const layout::model::PageSize& size);

// The label under a spread: one page's label, or two joined by the template.
std::string spread_label(const StripPlan& plan, const std::vector<std::size_t>& spread);

struct PagesStrip {
    const StripInputs* inputs = nullptr;
    std::size_t next = 0;
    std::size_t end = kMostStripSpreads;
};
struct StripSpread {
    const StripInputs* inputs = nullptr;
    const std::vector<std::size_t>* pages = nullptr;
    std::size_t next = 0;
};

// The next spread's element ("strip-spread" and its number), none after the last or at `end`.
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
