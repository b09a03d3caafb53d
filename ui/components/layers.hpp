#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/color.hpp"
#include "gui/element.hpp"
#include "gui/entity.hpp"
#include "gui/geometry.hpp"
#include "gui/window.hpp"
#include "gui_kit/input_state.hpp"
#include "gui_kit/rows_in_view.hpp"

namespace ui {
struct UiPalette;
}

namespace ui::components::layers {

using OnKey = std::function<void(const std::string& key, gui::Window&, gui::App&)>;
using OnRename =
    std::function<void(const std::string& key, const std::string& name, gui::Window&, gui::App&)>;
using OnMove = std::function<void(std::size_t from, std::size_t to, gui::Window&, gui::App&)>;
using Preview = std::function<gui::AnyElement(gui::Window&, gui::App&)>;

struct LayerRow {
    std::string key;
    std::string name;
    std::uint64_t depth = 0;
    std::shared_ptr<const Preview> preview = nullptr;
    std::optional<gui::Rgba> color = std::nullopt;
    bool visible = true;
    bool locked = false;
    bool has_effects = false;
    // Absent for a row that is no group; true while the group is folded.
    std::optional<bool> folded = std::nullopt;
};

// The list of layers or objects, top row first: selection, toggles, folding, renaming in place and
// reordering by dragging, all reported through the callbacks; the list changes nothing itself.
struct LayerList {
    std::vector<LayerRow> rows;
    std::string id;
    std::optional<std::string> selected = std::nullopt;
    std::shared_ptr<const OnKey> on_select = nullptr;
    std::shared_ptr<const OnKey> on_toggle_visible = nullptr;
    std::shared_ptr<const OnKey> on_toggle_lock = nullptr;
    std::shared_ptr<const OnKey> on_toggle_fold = nullptr;
    std::shared_ptr<const OnKey> on_effects = nullptr;
    std::shared_ptr<const OnRename> on_rename = nullptr;
    std::shared_ptr<const OnMove> on_move = nullptr;

    gui::AnyElement into_element() &&;
    gui::AnyElement render(gui::Window& window, gui::App& app);
};

gui::AnyElement layer_list_render(LayerList list, gui::Window& window, gui::App& app);

// The rename in progress of one list, kept in the window under the list's id + "-renaming".
struct Renaming {
    std::optional<std::string> key;
    std::optional<gui::Entity<gui_kit::InputState>> input;
    bool active() const { return key && input; }
};

// The payload of a row being dragged.
struct DraggedRow {
    std::string list_id;
    std::string name;
    std::size_t index = 0;
};

gui::AnyElement dragged_row_render(const DraggedRow& row, const UiPalette& palette);

// The key the up and down keys select from `selected`: the neighbour, or the top row when nothing
// is selected; none at the ends and for other keys.
std::optional<std::size_t> select_by_arrow_key(std::string_view key, const std::vector<LayerRow>& rows,
                                               const std::optional<std::string>& selected);

inline constexpr float layer_row_height = 40;
inline constexpr float layer_row_gap = 1;

// The rows [first, last) that reach into `visible` (window pixels) of a list laid out at `list`;
// every row when either is unknown.
using RowRange = gui_kit::RowRange;
RowRange visible_rows(std::size_t count, std::optional<gui::Bounds> list, std::optional<gui::Bounds> visible);

// A name as committed: Unicode white space trimmed at both ends; none when nothing is left.
std::optional<std::string> committed_name(std::string_view typed);

}  // namespace ui::components::layers
