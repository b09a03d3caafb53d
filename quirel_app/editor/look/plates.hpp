#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "layout/model/color.hpp"
#include "layout/scene/scene.hpp"

namespace quirel_app::editor {

struct AllInks {
    friend bool operator==(const AllInks&, const AllInks&) = default;
};
// 0 cyan, 1 magenta, 2 yellow, 3 black; higher indexes act as black.
struct ProcessPlate {
    std::uint8_t index = 0;
    friend bool operator==(const ProcessPlate&, const ProcessPlate&) = default;
};
struct SpotPlate {
    std::string name;
    friend bool operator==(const SpotPlate&, const SpotPlate&) = default;
};

// Variants in order: all inks, a process plate, a spot plate.
using InkPlate = std::variant<AllInks, ProcessPlate, SpotPlate>;

// What one plate prints of a colour as a grey: ink 1 is black, ink 0 white. On all inks the colour's
// screen colour.
layout::model::Color plate_color(const layout::model::Color& color, const InkPlate& plate);

// Paints, glyph colours and pictures of the nodes (groups included) turned into the plate's greys.
void separate_scene_for_plate(std::vector<layout::scene::SceneNode>& nodes, const InkPlate& plate);

// A copy of the page scene as the plate prints it; all inks leaves the copy as it is.
layout::scene::PageScene plate_scene_items(const layout::scene::PageScene& scene, const InkPlate& plate);

}  // namespace quirel_app::editor
