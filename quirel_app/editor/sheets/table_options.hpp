#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "gui/window.hpp"
#include "layout/model/document.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

namespace quirel_app::editor::extras {

// The table options sheet's values on "Apply". Swatches are ids; none paints nothing.
struct TableOptionsRequest {
    layout::model::Id story = 0;
    std::size_t block = 0;
    std::uint64_t row = 0;
    std::uint64_t column = 0;
    std::uint64_t heading_rows = 0;
    std::uint64_t closing_rows = 0;
    double column_width = 72.0;
    double row_height = 0.0;
    std::string style;  // the chosen table style's id
    std::string style_name;
    bool new_style = false;
    std::optional<std::uint64_t> heading_fill;
    std::optional<std::uint64_t> alternate_fill;
    std::optional<std::uint64_t> line_colour;
    double inset = 4.0;
    double line_width = 0.5;
    double border = 0.0;
    std::optional<float> text_size;
    std::optional<std::optional<std::uint64_t>> text_colour;
    std::optional<std::optional<std::uint64_t>> heading_text_colour;
};

// The body on a document: false when nothing may change (a new style asked for without any to copy).
bool apply_table_options_to(layout::model::Document& document, const TableOptionsRequest& request);

// Commits "Table".
void apply_table_options(Editor& editor, const TableOptionsRequest& request, gui::Window& window,
                         EditorContext& cx);

}  // namespace quirel_app::editor::extras
