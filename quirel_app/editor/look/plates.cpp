#include "quirel_app/editor/look/plates.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <span>

#include "color_management/screen_colors.hpp"
#include "image_import/png_encode.hpp"
#include "layout/scene/picture_pixels.hpp"

namespace quirel_app::editor {

namespace model = layout::model;
namespace scene = layout::scene;

namespace {

constexpr std::uint32_t kPlatePictureSide = 1024;

using Inks = std::array<double, 4>;

double clamp01(double value) {
    return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
}

// Screen RGB split into the four process inks, under-colour removal at full strength.
Inks split_rgb(double r, double g, double b) {
    const double k = 1.0 - std::max({r, g, b});
    if (k >= 1.0) return {0.0, 0.0, 0.0, 1.0};
    return {(1.0 - r - k) / (1.0 - k), (1.0 - g - k) / (1.0 - k), (1.0 - b - k) / (1.0 - k), k};
}

Inks process_inks(const model::Process& process) {
    return std::visit(
        [&](const auto& value) -> Inks {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, model::Cmyk>) {
                return {value.c, value.m, value.y, value.k};
            } else if constexpr (std::is_same_v<T, model::Gray>) {
                return {0.0, 0.0, 0.0, 1.0 - value.v};
            } else if constexpr (std::is_same_v<T, model::Rgb>) {
                return split_rgb(clamp01(value.r), clamp01(value.g), clamp01(value.b));
            } else {
                const color_management::Rgb8 rgb = color_management::display_rgb(model::Color{process});
                return split_rgb(rgb.r / 255.0, rgb.g / 255.0, rgb.b / 255.0);
            }
        },
        process);
}

std::size_t plate_index(const ProcessPlate& plate) {
    return std::min<std::size_t>(plate.index, 3);
}

double plate_ink(const model::Color& color, const InkPlate& plate) {
    if (const auto* spot_plate = std::get_if<SpotPlate>(&plate)) {
        const auto* spot = std::get_if<model::Spot>(&color);
        return spot && spot->name == spot_plate->name ? spot->tint : 0.0;
    }
    const auto* process = std::get_if<model::Process>(&color);
    if (!process) return 0.0;
    return process_inks(*process)[plate_index(std::get<ProcessPlate>(plate))];
}

model::Color grey_of_ink(double ink) {
    const auto level = static_cast<float>(1.0 - clamp01(ink));
    return model::Process{model::Rgb{level, level, level}};
}

void separate_paint(scene::ScenePaint& paint, const InkPlate& plate) {
    if (auto* solid = std::get_if<scene::SolidPaint>(&paint)) {
        solid->color = plate_color(solid->color, plate);
        return;
    }
    for (scene::SceneStop& stop : std::get<scene::GradientPaint>(paint).stops) {
        stop.color = plate_color(stop.color, plate);
    }
}

std::uint8_t grey_byte(double ink) {
    const double level = std::round((1.0 - clamp01(ink)) * 255.0);
    return static_cast<std::uint8_t>(std::clamp(level, 0.0, 255.0));
}

void separate_pixels(scene::RgbaPixels& pixels, const InkPlate& plate) {
    const auto* process = std::get_if<ProcessPlate>(&plate);
    const std::size_t index = process ? plate_index(*process) : 0;
    for (std::size_t at = 0; at + 3 < pixels.pixels.size(); at += 4) {
        std::uint8_t* pixel = &pixels.pixels[at];
        std::uint8_t grey = 255;
        if (process) {
            grey = grey_byte(split_rgb(pixel[0] / 255.0, pixel[1] / 255.0, pixel[2] / 255.0)[index]);
        }
        pixel[0] = pixel[1] = pixel[2] = grey;
    }
}

void separate_picture(scene::PictureNode& node, const InkPlate& plate) {
    const std::span<const std::uint8_t> bytes =
        node.bytes ? std::span<const std::uint8_t>(*node.bytes) : std::span<const std::uint8_t>();
    std::optional<scene::RgbaPixels> pixels = scene::decode_picture_pixels(bytes, kPlatePictureSide);
    if (pixels) {
        separate_pixels(*pixels, plate);
        image_import::PicturePixels samples{.samples = std::move(pixels->pixels),
                                            .width = pixels->width,
                                            .height = pixels->height,
                                            .extra_channels = 1,
                                            .colour_model = image_import::ColourModel::Rgb};
        if (auto png = image_import::convert_samples(samples, {})) {
            node.length = png->size();
            node.pixel_width = samples.width;
            node.pixel_height = samples.height;
            node.bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(*png));
            return;
        }
    }
    node.bytes = std::make_shared<const std::vector<std::uint8_t>>();
    node.length = 0;
}

}  // namespace

model::Color plate_color(const model::Color& color, const InkPlate& plate) {
    if (std::holds_alternative<AllInks>(plate)) {
        const color_management::Rgb8 rgb = color_management::display_rgb(color);
        return model::Process{model::Rgb{rgb.r / 255.0f, rgb.g / 255.0f, rgb.b / 255.0f}};
    }
    return grey_of_ink(plate_ink(color, plate));
}

void separate_scene_for_plate(std::vector<scene::SceneNode>& nodes, const InkPlate& plate) {
    if (std::holds_alternative<AllInks>(plate)) return;
    for (scene::SceneNode& node : nodes) {
        if (auto* path = std::get_if<scene::PathNode>(&node)) {
            if (path->fill) separate_paint(*path->fill, plate);
            if (path->stroke) separate_paint(path->stroke->paint, plate);
        } else if (auto* run = std::get_if<scene::GlyphRunNode>(&node)) {
            run->color = plate_color(run->color, plate);
        } else if (auto* picture = std::get_if<scene::PictureNode>(&node)) {
            separate_picture(*picture, plate);
        } else if (auto* group = std::get_if<scene::GroupNode>(&node)) {
            separate_scene_for_plate(group->children, plate);
        }
    }
}

scene::PageScene plate_scene_items(const scene::PageScene& page, const InkPlate& plate) {
    scene::PageScene copy = page;
    separate_scene_for_plate(copy.nodes, plate);
    return copy;
}

}  // namespace quirel_app::editor
