#include "ui/floating.hpp"

#include "ui/palette.hpp"

namespace ui {

std::vector<gui::BoxShadow> floating_shadows(bool dark) {
    if (dark) {
        return {gui::BoxShadow{gui::Rgba{0, 0, 0, 0.5f}, {0, 6}, 20, 0},
                gui::BoxShadow{gui::Rgba{1, 1, 1, 0.08f}, {0, 0}, 0, 1}};
    }
    return {gui::BoxShadow{gui::Rgba{0, 0, 0, 0.1f}, {0, 4}, 16, 0},
            gui::BoxShadow{gui::Rgba{0, 0, 0, 0.06f}, {0, 0}, 0, 1}};
}

std::vector<gui::BoxShadow> focus_ring_shadows(const UiPalette& palette) {
    return {gui::BoxShadow{palette.surface, {0, 0}, 0, 2}, gui::BoxShadow{palette.focus_ring, {0, 0}, 0, 4}};
}

}  // namespace ui
