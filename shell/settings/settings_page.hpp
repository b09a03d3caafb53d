#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "shell/app_host.hpp"

namespace shell::settings {

// The page the settings window shows. Host pages are the application's own, told apart by name.
struct SettingsPage {
    enum class Kind : std::uint8_t { General, Appearance, Host, AiConnect, Models, About };
    Kind kind = Kind::General;
    std::string_view host;  // the application page's name; empty for the window's own pages

    static SettingsPage of(Kind kind) { return {kind, {}}; }
    static SettingsPage host_page(std::string_view name) { return {Kind::Host, name}; }
    friend bool operator==(const SettingsPage&, const SettingsPage&) = default;
};

// What stands after "settings-" in the sidebar item's id: the kind's name, or the host page's.
std::string settings_page_name(const SettingsPage& page);
// The sidebar icon's name in the kit's set.
std::string_view settings_page_icon(const SettingsPage& page, std::span<const AppSettingsPage> host_pages);
// The page's title in the current language; empty for a host page that is not listed or has no
// title.
std::string settings_page_label(const SettingsPage& page, std::span<const AppSettingsPage> host_pages);

}  // namespace shell::settings
