#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "layout/model/document.hpp"
#include "layout/model/placement_target.hpp"
#include "texts/areas/samples.hpp"

namespace layout::samples::detail {

// Bleed of every sample: 3 mm.
inline constexpr double kBleed = 8.503937007874017;

// What every sample builder works with: the document, the texts of one language, the two sample swatches,
// the first page's content area and the layer every item goes on.
struct SampleKit {
    model::Document& document;
    const texts::SamplesTexts& texts;
    std::uint64_t lake = 0;
    std::uint64_t sand = 0;
    model::Rect content;  // first page: L, T, R, B
    model::Id layer = 0;
    model::Para body_1;  // lake text 1
    model::Para body_2;  // lake text 2

    double width() const { return document.setup.width; }
    double height() const { return document.setup.height; }
};

// Paragraph recipes.
model::Para body(std::string_view text);
model::Para heading(std::string_view text);
model::Para lead(std::string_view text, std::uint64_t lake);
model::Para caption(std::string_view text);
model::Para styled(const char* style, std::string_view text);
// Every run in the colour of the swatch with id 0, "Paper".
model::Para& make_white(model::Para& para);

// A text frame of a new story of the paragraphs; none when the page does not exist.
std::optional<model::Id> add_text_frame(SampleKit& kit, std::size_t page, model::Rect bounds,
                                        std::vector<model::Para> paragraphs, std::uint16_t columns,
                                        model::VerticalAlign vertical = model::VerticalAlign::Top);
// An empty picture frame filled proportionally.
void add_picture_frame(SampleKit& kit, std::size_t page, model::Rect bounds);
// A rectangle filled with a swatch.
void add_filled_rectangle(SampleKit& kit, std::size_t page, model::Rect bounds, std::uint64_t swatch);

// The page-number footers on the first page's template, when it has one.
void add_footers_to_first_template(SampleKit& kit);

}  // namespace layout::samples::detail
