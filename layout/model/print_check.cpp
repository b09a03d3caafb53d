#include "layout/model/print_check.hpp"

#include <variant>

namespace layout::model {

std::vector<PaintColor> paint_colors(const Paint& paint, const SwatchBook& book) {
    std::vector<PaintColor> out;
    if (const Solid* solid = std::get_if<Solid>(&paint)) {
        out.push_back(resolve_swatch_color(book, solid->color));
    } else if (const Gradient* gradient = std::get_if<Gradient>(&paint)) {
        out.reserve(gradient->stops.size());
        for (const GradientStop& stop : gradient->stops)
            out.push_back(resolve_swatch_color(book, stop.color));
    }
    return out;
}

}  // namespace layout::model
