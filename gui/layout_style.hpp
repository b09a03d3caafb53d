#pragma once

#include <optional>

#include "gui/geometry.hpp"
#include "gui/length.hpp"

namespace gui {

enum class Display : unsigned char { Flex, Grid, None };
enum class Position : unsigned char { Relative, Absolute };
enum class FlexDirection : unsigned char { Row, Column };
enum class FlexWrap : unsigned char { NoWrap, Wrap };
enum class Align : unsigned char { Start, End, Center, Stretch, Baseline };
enum class Justify : unsigned char { Start, End, Center, SpaceBetween, SpaceAround, SpaceEvenly };
enum class AlignContent : unsigned char { Start, End, Center, Stretch, SpaceBetween, SpaceAround };
enum class Overflow : unsigned char { Visible, Hidden, Scroll };

// Everything the layout engine reads of an element's style. Every box sizes its border box.
struct LayoutStyle {
    Display display = Display::Flex;
    Position position = Position::Relative;
    FlexDirection direction = FlexDirection::Row;
    FlexWrap wrap = FlexWrap::NoWrap;
    float grow = 0;
    float shrink = 1;
    Length basis = auto_length;
    Align align_items = Align::Stretch;
    std::optional<Align> align_self;
    AlignContent align_content = AlignContent::Stretch;
    Justify justify = Justify::Start;
    Length column_gap = px(0);
    Length row_gap = px(0);
    Edges<Length> padding{px(0), px(0), px(0), px(0)};
    Edges<Length> margin{px(0), px(0), px(0), px(0)};
    Edges<float> border;
    Edges<Length> inset;
    Length width = auto_length;
    Length height = auto_length;
    Length min_width = auto_length;
    Length min_height = auto_length;
    Length max_width = auto_length;  // auto: none
    Length max_height = auto_length;
    Overflow overflow_x = Overflow::Visible;
    Overflow overflow_y = Overflow::Visible;
    // A grid of this many equal columns; rows take the height of their tallest item.
    int grid_columns = 1;
    int column_span = 1;
};

}  // namespace gui
