#include "quirel_app/editor/preferences/preference_setters.hpp"

#include "shell/settings_store.hpp"

namespace quirel_app::editor {

void set_units_pref(std::uint8_t unit, gui::App& app) {
    shell::change_preference(app,
                             [unit](shell::Preferences& p) { p.units = static_cast<shell::Units>(unit); });
}

void set_nudge_pref(double points, gui::App& app) {
    shell::change_preference(app, [points](shell::Preferences& p) { p.nudge = points; });
}

void set_min_ppi_pref(double ppi, gui::App& app) {
    shell::change_preference(app, [ppi](shell::Preferences& p) { p.min_ppi = ppi; });
}

}  // namespace quirel_app::editor
