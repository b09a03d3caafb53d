#pragma once

#include <utility>

#include "gui/div.hpp"

// The window's flex shorthands.
namespace quirel_app::editor::window {

// Takes the room left along its parent's axis, and none of its own to begin with.
inline gui::Div fill_rest(gui::Div div) {
    return std::move(div).grow().shrink(1).basis(gui::px(0));
}

// A column of full height taking the width left in a row.
inline gui::Div fill_column() {
    return fill_rest(gui::div().flex().flex_col()).min_w(gui::px(0)).h(gui::percent(100));
}

// A row taking the height left in a column.
inline gui::Div fill_row() {
    return fill_rest(gui::div().flex().flex_row()).min_h(gui::px(0));
}

}  // namespace quirel_app::editor::window
