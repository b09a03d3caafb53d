#include "ui/measure.hpp"

#include <cmath>

#include "gui/text_system.hpp"

namespace ui {

float measure_label_width(std::string_view text, gui::Window& window, float size, float weight,
                          float padding) {
    const gui::TextStyle& style = window.text_style();
    const gui::Font font{style.families, weight, style.italic};
    const float width = text.empty() ? 0 : window.app().text_system().line_width(text, font, size);
    return std::ceil(width) + 1 + 2 * padding;
}

}  // namespace ui
