#include "quirel_app/editor/chrome/drag_chip.hpp"

#include <vector>

#include "gui/div.hpp"
#include "ui/palette.hpp"

namespace quirel_app::editor::chrome {

namespace {

std::vector<gui::BoxShadow> chip_shadows(bool dark) {
    if (dark) return {{gui::Rgba{0, 0, 0, 0.5f}, {0, 6}, 20, 0}, {gui::Rgba{1, 1, 1, 0.08f}, {0, 0}, 0, 1}};
    return {{gui::Rgba{0, 0, 0, 0.1f}, {0, 4}, 16, 0}, {gui::Rgba{0, 0, 0, 0.06f}, {0, 0}, 0, 1}};
}

}  // namespace

gui::AnyElement DragChip::render(gui::Window&, gui::Context<DragChip>& cx) {
    const ui::UiPalette& palette = ui::ui_palette(cx.app());
    return gui::div()
        .id("drag-chip")
        .p_x(gui::px(10))
        .p_y(gui::px(4))
        .rounded(6)
        .bg(palette.card)
        .text_color(palette.text)
        .text_size(gui::px(12))
        .shadow(chip_shadows(palette.dark))
        .child_text(label.str())
        .into_element();
}

}  // namespace quirel_app::editor::chrome
