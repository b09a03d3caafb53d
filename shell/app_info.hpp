#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shell {

// The version every mode reports: panic notes, the identity announced to assistants.
inline constexpr std::string_view app_version = "1.2.1";

// Which product this program is. One static record, installed once by the entry point.
struct AppInfo {
    std::string_view short_name;
    std::string_view display_name;  // every "{app}" of the user-visible texts
    std::string_view bundle_id;     // names the data folder and the windows' application id
    std::string_view website;
    std::string_view product_tag;
    std::string_view product_tag_2;
    std::string_view logo_svg;                      // a 1024 by 1024 view box
    std::optional<std::string> (*update_keys)();    // the trusted keys of the update check, if any
    std::optional<std::string> (*update_server)();  // the address of the signed update information, if any
};

// The record of this program.
const AppInfo& folvane_app_info();

// Installs the descriptor for the whole process; later calls change nothing.
void set_app(const AppInfo& descriptor);

// The installed descriptor; stops the program when none is installed yet.
const AppInfo& app();

}  // namespace shell
