#include "quirel_app/editor/window/window_services.hpp"

#include "quirel_app/editor/sheets/views/sheet_views.hpp"
#include "quirel_app/editor/window/app_menus.hpp"

namespace quirel_app::editor::window {

void fill_window_services(EditorServices& services) {
    services.build_app_menus = install_app_menus;
    sheets::fill_sheet_services(services);
}

}  // namespace quirel_app::editor::window
