#include "quirel_app/editor/inspector/swatch_look.hpp"

#include "color_management/screen_colors.hpp"

namespace quirel_app::editor::inspector {

ui::color::Rgb24 screen_rgb(const layout::model::Color& colour) {
    const color_management::Rgb8 rgb = color_management::display_rgb(colour);
    return {rgb.r, rgb.g, rgb.b};
}

gui::Rgba screen_colour(const layout::model::Color& colour) {
    const ui::color::Rgb24 rgb = screen_rgb(colour);
    return {rgb.r / 255.0f, rgb.g / 255.0f, rgb.b / 255.0f, 1.0f};
}

std::vector<const layout::model::Swatch*> book_swatches(const layout::model::SwatchBook& book) {
    std::vector<const layout::model::Swatch*> out;
    for (const auto& swatch : book.swatches) out.push_back(&swatch);
    for (const auto& group : book.groups)
        for (const auto& swatch : group.swatches) out.push_back(&swatch);
    return out;
}

}  // namespace quirel_app::editor::inspector
