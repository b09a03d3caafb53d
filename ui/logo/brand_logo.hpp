#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "brand/logo_raster.hpp"
#include "gui/element.hpp"
#include "gui/scene.hpp"
#include "gui/window.hpp"

namespace ui::logo {

// Installs the logo's SVG text; the first call wins. Until then a built-in logo is drawn.
void set_logo_svg(std::string_view svg);

// Sizes above this are drawn from the image of this size, scaled into their box.
inline constexpr std::uint32_t largest_logo_pixels = 1024;

// The logo's side in device pixels for a side in logical pixels: rounded, at least 1, at most the
// largest kept size.
std::uint32_t logo_pixel_size(float size, float scale_factor);

// How strongly a small logo is sharpened after resampling: 0.6 up to 20 px, 0.4 up to 32, else 0.
float sharpen_amount(std::uint32_t pixel_size);

// The application's logo images: the parsed document, its 1024 px master while a size is made from it,
// and each pixel size made (an absent image remembers that a size failed). An App global.
struct BrandLogoCache {
    explicit BrandLogoCache(std::string source) : source(std::move(source)) {}
    std::string source;
    std::optional<brand::LogoHolder> document;
    std::map<std::uint32_t, std::shared_ptr<const gui::Image>> images;
};

// The logo as a square of `size` logical pixels, sharp at the window's pixel density.
struct BrandLogo {
    float size = 40;

    gui::AnyElement into_element() &&;
    gui::AnyElement render(gui::Window& window, gui::App& app);
};

// The logo's image, or an empty square of the same size when none can be made.
gui::AnyElement brand_logo_render(BrandLogo logo, gui::Window& window, gui::App& app);

}  // namespace ui::logo
