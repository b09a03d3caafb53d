#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/scene.hpp"
#include "layout/scene/page_raster.hpp"
#include "layout/scene/scene.hpp"
#include "quirel_app/editor/look/plates.hpp"

namespace quirel_app::editor::ink_plates {

inline constexpr std::uint32_t plate_preview_width = 480;
// Above this total ink (302 %) a pixel of the all-inks check is marked red.
inline constexpr float most_total_ink = 3.02f;

// A preview in the UI framework's form; a new picture each time, so its identity is its id.
using PlatePicture = std::shared_ptr<const gui::Image>;

// What a render job owns: the spot inks of the plate list in its order, the chosen plate and the page.
struct PlateJobInput {
    std::vector<std::string> spot_inks;
    InkPlate plate;
    std::shared_ptr<const layout::scene::PageScene> page;
};

// Renders a scene to straight RGBA, white where nothing is drawn; none when it could not.
using PlateRenderer = std::function<std::optional<layout::scene::PageImage>(const layout::scene::PageScene&)>;

// A rendered page as the UI framework draws it: cairo's words from straight RGBA bytes.
PlatePicture as_picture(const layout::scene::PageImage& image);

// Renders 480 pixels wide with a render context of its own.
PlateRenderer plate_renderer();

// The picture of the chosen plate in greys, or for all inks the page with every pixel whose inks add
// up to more than 302 % in red; none when a render failed.
std::optional<PlatePicture> plate_render_job(const PlateJobInput& input,
                                             const PlateRenderer& render = plate_renderer());

// What the sheet shows and the number of its latest request.
struct PlatePreview {
    std::optional<PlatePicture> picture;
    std::uint64_t generation = 0;
};

// Takes the picture (none too) when it answers the latest request; false when it came too late.
bool set_plate_preview(PlatePreview& preview, std::optional<PlatePicture> picture, std::uint64_t generation);

}  // namespace quirel_app::editor::ink_plates
