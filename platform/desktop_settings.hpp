#pragma once

namespace platform {

// The desktop's appearance choices that the application follows.
struct DesktopSettings {
    bool dark = false;
    bool reduce_motion = false;
    friend bool operator==(const DesktopSettings&, const DesktopSettings&) = default;
};

// Asks the desktop portal on the session bus (the colour scheme, and GNOME's animations switch);
// light and not reduced when there is no bus, no portal or no such setting.
DesktopSettings read_desktop_settings();

}  // namespace platform
