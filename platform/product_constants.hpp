#pragma once

#include <string_view>

namespace platform {

// Names the data folder, the windows' application id and the descriptor.
inline constexpr std::string_view bundle_id = "org.folvane.Folvane";
inline constexpr std::string_view website = "https://folvane.example";
// Where users write for help; the settings window's About page and the Help menu open it.
inline constexpr std::string_view support_address = "support@folvane.example";

// The platform names that update and model manifests list their files under.
inline constexpr std::string_view platform_name = "linux";
inline constexpr std::string_view platform_target = "linux-x86_64";

}  // namespace platform
