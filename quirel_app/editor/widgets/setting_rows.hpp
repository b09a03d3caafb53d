#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "doc_format/document_state.hpp"
#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui/window.hpp"
#include "quirel_app/editor/widgets/list_rows.hpp"
#include "quirel_app/editor/widgets/num_field.hpp"

namespace quirel_app::editor::widgets {

// A committed number for the row at a position.
using NumberAction = std::function<void(std::size_t, double, gui::Window&, gui::App&)>;

// Width and height in points.
struct PageSize {
    double width = 0;
    double height = 0;
};

// Within 0.5 pt on both sides, upright or turned.
bool same_page_size(PageSize preset, PageSize sheet);

// "new-size-{position}": the preset's name above its size in the sheet's unit, bordered in the
// primary colour when it is the sheet's size either way round.
gui::AnyElement new_size_row(std::string_view name, PageSize preset, std::size_t position, PageSize sheet,
                             doc_format::Units unit, RowAction on_choose, gui::App& app);

// A paragraph style of the contents sheet and the contents level it gives (0 none, 1 to 3).
struct TocEntry {
    std::string style_id;
    std::string name;
    std::uint8_t level = 0;
};

using TocLevelAction = std::function<void(std::size_t, std::uint8_t, gui::Window&, gui::App&)>;

// The style's shown name above the four levels, "toc-level-{position}-{segment}".
gui::AnyElement toc_level_row(const TocEntry& entry, std::size_t position, TocLevelAction on_level,
                              gui::App& app);

// One setting of the numbering sheet: its label, the texts before and after the number and the
// decimals shown.
struct NumberSetting {
    std::string label;
    std::optional<std::string> prefix;
    std::uint16_t decimals = 0;
    std::optional<std::string> suffix = std::nullopt;
    bool focus_on_open = false;
};

// A labelled field "numbers-{position}" showing the sheet's value.
gui::AnyElement numbers_row(const NumberSetting& setting, std::size_t position, double value,
                            NumberAction on_change, gui::App& app);

// The template-pages sheet's rows 0 and 1: the page range when `mode` is 0, else how many pages
// after which; the values are handed over as typed. Nothing for any other index.
std::optional<gui::AnyElement> template_pages_row(std::size_t index, std::uint8_t mode,
                                                  const std::array<double, 2>& numbers,
                                                  NumberAction on_change, gui::App& app);

}  // namespace quirel_app::editor::widgets
