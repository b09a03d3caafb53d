#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "layout/samples/sample_builders.hpp"

namespace layout::samples::detail {
namespace {

// Prices are the same in every language.
constexpr std::array<std::string_view, 4> prices = {"4 900", "3 600", "5 200", "2 400"};

// Dish, tab, price; the one tab stop sits at the right edge of a column of the two-column frame.
model::Para dish_line(std::string_view dish, std::string_view price, float column_width) {
    std::string text(dish);
    text += '\t';
    text += price;
    model::Para para = body(text);
    para.props->align = model::Align::left();
    para.props->tabs = std::vector<model::TabStop>{
        model::TabStop{column_width, model::TabAlign{model::TabAlignKind::Right, U'.'}, U'.'}};
    return para;
}

}  // namespace

void build_menu(SampleKit& kit) {
    const model::Rect& c = kit.content;
    const float column_width = static_cast<float>((c.width() - kit.document.setup.gutter) / 2.0);
    const std::array<std::string_view, 4> dishes = {kit.texts.sample_dish_1, kit.texts.sample_dish_2,
                                                    kit.texts.sample_dish_3, kit.texts.sample_dish_4};
    std::vector<model::Para> lines;
    for (std::size_t i = 0; i < dishes.size(); ++i)
        lines.push_back(dish_line(dishes[i], prices[i], column_width));

    add_text_frame(kit, 0, {c.x0, c.y0, c.x1, c.y0 + 85.03937007874016},
                   {heading(kit.texts.sample_menu_title), lead(kit.texts.sample_menu_subhead, kit.lake)}, 1);
    // From 36 mm below the top margin to 50 mm above the bottom margin.
    add_text_frame(kit, 0, {c.x0, c.y0 + 102.0472440944882, c.x1, c.y1 - 141.73228346456693},
                   std::move(lines), 2);
    add_picture_frame(kit, 0, {c.x0, c.y1 - 127.55905511811025, c.x1, c.y1});
}

}  // namespace layout::samples::detail
