#include "shell/view_activation.hpp"

#include "ui/floating.hpp"
#include "ui/focus.hpp"

namespace shell {

bool is_activation_key(const gui::KeyDownEvent& event) {
    if (event.modifiers.any()) return false;
    return event.key == "enter" || event.key == "space";
}

gui::Div activatable(gui::Div element, std::function<void(gui::Window&, gui::App&)> action) {
    auto shared = std::make_shared<const std::function<void(gui::Window&, gui::App&)>>(std::move(action));
    return std::move(element)
        .cursor_pointer()
        .on_click(
            [shared](const gui::ClickEvent&, gui::Window& window, gui::App& app) { (*shared)(window, app); })
        .on_key_down([shared](const gui::KeyDownEvent& event, gui::Window& window, gui::App& app) {
            if (!is_activation_key(event)) return;
            window.stop_propagation();
            (*shared)(window, app);
        });
}

gui::Div focusable(gui::Div element, const gui::ElementId& id, gui::Role role, std::string name,
                   const ui::UiPalette& palette, gui::Window& window, gui::App& app) {
    return std::move(element)
        .id(id)
        .track_focus(ui::keyed_focus_handle(id, window, app))
        .role(role)
        .label(std::move(name))
        .focus_visible(gui::style().shadow(ui::focus_ring_shadows(palette)));
}

std::vector<gui::BoxShadow> card_shadows(bool dark) {
    if (dark) return {{gui::Rgba{1, 1, 1, 0.06f}, {0, 0}, 0, 1}};
    return {{gui::Rgba{0, 0, 0, 0.06f}, {0, 1}, 2, 0}, {gui::Rgba{0, 0, 0, 0.05f}, {0, 0}, 0, 1}};
}

std::vector<gui::BoxShadow> card_hover_shadows(bool dark) {
    if (dark) return {{gui::Rgba{0, 0, 0, 0.5f}, {0, 6}, 20, 0}, {gui::Rgba{1, 1, 1, 0.08f}, {0, 0}, 0, 1}};
    return {{gui::Rgba{0, 0, 0, 0.1f}, {0, 4}, 16, 0}, {gui::Rgba{0, 0, 0, 0.06f}, {0, 0}, 0, 1}};
}

}  // namespace shell
