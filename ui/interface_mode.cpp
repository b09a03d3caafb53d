#include "ui/interface_mode.hpp"

namespace ui {

void set_interface_mode(std::uint8_t mode, gui::App& app) {
    if (app.has_global<InterfaceMode>() && app.global<InterfaceMode>().value == mode) return;
    app.set_global(InterfaceMode{mode});
    app.refresh_windows();
}

std::uint8_t interface_mode(gui::App& app) {
    return app.has_global<InterfaceMode>() ? app.global<InterfaceMode>().value : 0;
}

}  // namespace ui
