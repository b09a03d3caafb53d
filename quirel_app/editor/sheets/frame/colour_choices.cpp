#include "quirel_app/editor/sheets/frame/colour_choices.hpp"

#include <limits>

#include "color_management/screen_colors.hpp"
#include "layout/model/swatch_label.hpp"
#include "ui/color_math.hpp"

namespace quirel_app::editor::sheets {
namespace {

ColourChoice choice_of(const layout::model::Swatch& swatch, std::uint64_t key) {
    const auto rgb = color_management::display_rgb(swatch.color);
    const auto hsl = ui::to_hsla({rgb.r / 255.0f, rgb.g / 255.0f, rgb.b / 255.0f, 1.0f});
    return {hsl.h, hsl.s, hsl.l, 1.0f, key, layout::model::swatch_label(swatch)};
}

template <typename Key>
std::vector<ColourChoice> choices(const layout::model::SwatchBook& book, Key key) {
    std::vector<ColourChoice> out;
    for (const auto& swatch : book.swatches) out.push_back(choice_of(swatch, key(swatch.id)));
    for (const auto& group : book.groups)
        for (const auto& swatch : group.swatches) out.push_back(choice_of(swatch, key(swatch.id)));
    return out;
}

}  // namespace

std::vector<ColourChoice> swatch_colour_choices(const layout::model::SwatchBook& book) {
    return choices(book, [](std::uint64_t id) { return id; });
}

std::vector<ColourChoice> swatch_colour_choices_shifted(const layout::model::SwatchBook& book) {
    return choices(book, [](std::uint64_t id) -> std::uint64_t {
        return id < std::numeric_limits<std::uint32_t>::max() ? id + 1 : 0;
    });
}

}  // namespace quirel_app::editor::sheets
