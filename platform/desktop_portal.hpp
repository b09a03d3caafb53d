#pragma once

namespace platform::portal {

// The desktop portal's settings on the session bus.
inline constexpr const char* service = "org.freedesktop.portal.Desktop";
inline constexpr const char* path = "/org/freedesktop/portal/desktop";
inline constexpr const char* settings_interface = "org.freedesktop.portal.Settings";

}  // namespace platform::portal
