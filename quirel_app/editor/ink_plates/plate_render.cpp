#include "quirel_app/editor/ink_plates/plate_render.hpp"

#include <algorithm>
#include <cmath>

namespace quirel_app::editor::ink_plates {

namespace {

using layout::scene::PageImage;

// The longer side that makes the picture 480 pixels wide.
std::uint32_t longer_side_for_width(const layout::scene::PageScene& scene) {
    const double width = std::max(scene.width, 1.0);
    const double longer = std::max(scene.width, scene.height);
    const double side = std::round(plate_preview_width * std::max(longer, 1.0) / width);
    return static_cast<std::uint32_t>(std::clamp(side, 1.0, double(layout::scene::kMostPageImageSide)));
}

std::optional<PageImage> rendered(const PlateRenderer& render, const layout::scene::PageScene& scene) {
    auto image = render(scene);
    if (!image || image->width == 0 || image->height == 0 ||
        image->pixels.size() < std::size_t{image->width} * image->height * 4)
        return std::nullopt;
    return image;
}

// Red where the plates' inks add up to more than the most total ink.
std::optional<PageImage> coverage_check(const PlateJobInput& input, const PlateRenderer& render) {
    auto page = rendered(render, *input.page);
    if (!page) return std::nullopt;
    std::vector<InkPlate> plates{ProcessPlate{0}, ProcessPlate{1}, ProcessPlate{2}, ProcessPlate{3}};
    for (const std::string& ink : input.spot_inks) plates.emplace_back(SpotPlate{ink});

    const std::size_t count = std::size_t{page->width} * page->height;
    std::vector<float> coverage(count, 0.0f);
    for (const InkPlate& plate : plates) {
        auto inked = rendered(render, plate_scene_items(*input.page, plate));
        if (!inked) return std::nullopt;
        const std::size_t width = std::min(page->width, inked->width);
        const std::size_t height = std::min(page->height, inked->height);
        for (std::size_t y = 0; y < height; ++y) {
            const std::uint8_t* row = inked->pixels.data() + y * inked->width * 4;
            float* sum = coverage.data() + y * page->width;
            for (std::size_t x = 0; x < width; ++x) sum[x] += 1.0f - row[x * 4] / 255.0f;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (coverage[i] <= most_total_ink) continue;
        std::uint8_t* pixel = page->pixels.data() + i * 4;
        pixel[0] = 230;
        pixel[1] = 30;
        pixel[2] = 30;
        pixel[3] = 255;
    }
    return page;
}

}  // namespace

// Blue, green, red, alpha bytes: cairo's native words on a little-endian machine.
PlatePicture as_picture(const PageImage& image) {
    auto picture = std::make_shared<gui::Image>();
    picture->width = static_cast<int>(image.width);
    picture->height = static_cast<int>(image.height);
    picture->pixels.resize(std::size_t{image.width} * image.height);
    for (std::size_t i = 0; i < picture->pixels.size(); ++i) {
        const std::uint8_t* p = image.pixels.data() + i * 4;
        picture->pixels[i] =
            std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    }
    return picture;
}

PlateRenderer plate_renderer() {
    return [cache = std::make_shared<layout::scene::RasterCache>()](const layout::scene::PageScene& scene) {
        return std::optional(layout::scene::render_page_image(scene, *cache, longer_side_for_width(scene)));
    };
}

std::optional<PlatePicture> plate_render_job(const PlateJobInput& input, const PlateRenderer& render) {
    if (!input.page) return std::nullopt;
    const auto image = std::holds_alternative<AllInks>(input.plate)
                           ? coverage_check(input, render)
                           : rendered(render, plate_scene_items(*input.page, input.plate));
    if (!image) return std::nullopt;
    return as_picture(*image);
}

bool set_plate_preview(PlatePreview& preview, std::optional<PlatePicture> picture, std::uint64_t generation) {
    if (generation != preview.generation) return false;
    preview.picture = std::move(picture);
    return true;
}

}  // namespace quirel_app::editor::ink_plates
