#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/app.hpp"
#include "gui/div.hpp"
#include "gui/element.hpp"
#include "gui/subscription.hpp"
#include "gui/window.hpp"
#include "gui_kit/input_state.hpp"
#include "layout/model/document.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/sheet_widths.hpp"

// The records of the sheets the text commands open. Their views are built elsewhere and fill `draw`.
namespace quirel_app::editor {

template <typename Sheet>
struct DrawnSheet {
    using Render = gui::AnyElement (*)(Sheet&, gui::Window&, gui::Context<Sheet>&);
    static inline Render draw = nullptr;
    gui::AnyElement render(gui::Window& window, gui::Context<Sheet>& cx) {
        return draw ? draw(static_cast<Sheet&>(*this), window, cx) : gui::div().into_element();
    }
};

namespace sheets {

inline constexpr float link_sheet_width = sheet_widths::link;

struct LinkSheet : DrawnSheet<LinkSheet> {
    gui::WeakEntity<Editor> editor;
    gui::Entity<gui_kit::InputState> address_input;
    std::size_t page_count = 0;
    std::shared_ptr<gui::Subscription> input_subscription;  // link_input_changed: redraws the sheet
    bool invalid = false;
};

// The link a typed text stands for: a page number from 1 to the page count, a web address or an e-mail
// address, completed with "https://" or "mailto:"; none when the text is none of these.
std::optional<layout::model::Link> link_from_entry(std::string_view text, std::size_t page_count);

// The link sheet's Apply: an accepted text closes the dialog and sets the link after this event; a refused
// one marks the sheet invalid and puts the focus back in the input.
void apply_link_sheet(LinkSheet& sheet, gui::Window& window, gui::Context<LinkSheet>& cx);

}  // namespace sheets

namespace refs {

inline constexpr float anchor_sheet_width = sheet_widths::anchor;
inline constexpr float cross_ref_sheet_width = sheet_widths::cross_ref;

struct AnchorSheet : DrawnSheet<AnchorSheet> {
    gui::WeakEntity<Editor> editor;
    gui::Entity<gui_kit::InputState> name_input;
};

struct ReferenceTarget {
    enum class Kind : std::uint8_t { Anchor, Heading };
    Kind kind = Kind::Anchor;
    std::string key;    // an anchor's name, a heading's first 200 characters
    std::string label;  // what the list shows
    friend bool operator==(const ReferenceTarget&, const ReferenceTarget&) = default;
};

// Every anchor (by name) and heading (by key) of the document outside tables, each once, anchors first.
std::vector<ReferenceTarget> cross_ref_targets(const layout::model::Document& document);

struct CrossRefSheet : DrawnSheet<CrossRefSheet> {
    std::vector<ReferenceTarget> targets;
    gui::WeakEntity<Editor> editor;
    std::size_t selected = 0;
    std::uint8_t shows = 0;  // 0 text and page, 1 page number, 2 text
};

}  // namespace refs

namespace index {

inline constexpr float index_sheet_width = sheet_widths::index;

struct IndexSheet : DrawnSheet<IndexSheet> {
    gui::Entity<gui_kit::InputState> term_input;
    gui::WeakEntity<Editor> editor;
};

}  // namespace index

namespace extras {

inline constexpr float toc_sheet_width = sheet_widths::toc;

struct TocLevelRow {
    std::string style;
    std::string name;
    std::uint8_t level = 0;
    friend bool operator==(const TocLevelRow&, const TocLevelRow&) = default;
};

struct TocSheet : DrawnSheet<TocSheet> {
    std::vector<TocLevelRow> rows;
    gui::WeakEntity<Editor> editor;
    gui::Entity<gui_kit::InputState> heading_input;
    bool update = false;
};

// One row per paragraph style but the contents' own four, with the level it resolves to.
std::vector<TocLevelRow> toc_level_rows(const layout::model::Document& document);

}  // namespace extras

}  // namespace quirel_app::editor
