#pragma once

#include <optional>
#include <string_view>

namespace platform {

// What the desktop says about the size of a point on screen.
struct ScaleSources {
    std::optional<std::string_view> gdk_scale;  // the GDK_SCALE variable
    std::optional<std::string_view> xft_dpi;    // the Xft.dpi resource
    std::optional<float> display_dpi;           // the display's own figure
};

// Device pixels per point: GDK_SCALE when it is a positive whole number, else Xft.dpi / 96, else
// the display's DPI / 96 rounded to a quarter; 1 when nothing usable is known.
float scale_factor(const ScaleSources& sources);

// The value of "Xft.dpi" in an X resource string ("Xft.dpi:\t144\n...").
std::optional<std::string_view> xft_dpi_resource(std::string_view resources);

}  // namespace platform
