#include "layout/idml/idml_effects.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "layout/idml/idml_attributes.hpp"
#include "layout/idml/idml_write_format.hpp"
#include "layout/idml/idml_xml.hpp"

namespace layout::idml {

using namespace layout::model;

namespace {

constexpr std::array<std::string_view, 16> kBlendModes = {
    "Normal",    "Multiply",  "Screen",     "Overlay",   "Darken", "Lighten",    "ColorDodge", "ColorBurn",
    "SoftLight", "HardLight", "Difference", "Exclusion", "Hue",    "Saturation", "Color",      "Luminosity"};

constexpr std::array<std::string_view, 4> kCorners = {"TopLeft", "TopRight", "BottomLeft", "BottomRight"};

std::string percent(double share) {
    return idml_number(std::clamp(share, 0.0, 1.0) * 100.0);
}

double length_or_zero(pugi::xml_node element, std::string_view name) {
    return std::clamp(idml_number_attribute(element, name).value_or(0.0), -10'000.0, 10'000.0);
}

std::optional<double> corner_radius(pugi::xml_node element) {
    for (std::string_view corner : kCorners) {
        const auto option = idml_attribute(element, fmt::format("{}CornerOption", corner));
        if (option && *option != "None")
            return idml_number_attribute(element, fmt::format("{}CornerRadius", corner));
    }
    // Files of older versions give one option for every corner.
    const auto option = idml_attribute(element, "CornerOption");
    if (option && *option != "None") return idml_number_attribute(element, "CornerRadius");
    return std::nullopt;
}

}  // namespace

std::string idml_corner_attributes(const Appearance& look) {
    if (!look.corner_radius || !std::isfinite(*look.corner_radius) || *look.corner_radius <= 0.0) return {};
    std::string out;
    for (std::string_view corner : kCorners) {
        out += fmt::format(" {0}CornerOption=\"RoundedCorner\" {0}CornerRadius=\"{1}\"", corner,
                           idml_number(*look.corner_radius));
    }
    return out;
}

std::string idml_transparency_setting(IdmlColorTable& table, const Appearance& look) {
    std::string blending;
    if (look.opacity) blending += fmt::format(" Opacity=\"{}\"", percent(*look.opacity));
    if (look.blend && static_cast<std::size_t>(*look.blend) < kBlendModes.size())
        blending += fmt::format(" BlendMode=\"{}\"", kBlendModes[static_cast<std::size_t>(*look.blend)]);
    std::string out;
    if (!blending.empty()) out += fmt::format("<BlendingSetting{}/>", blending);
    if (const auto& shadow = look.shadow) {
        const auto [colour, tint] = idml_paint_ref(table, Paint{Solid{shadow->color, 1.0f}});
        out += fmt::format(
            "<DropShadowSetting Mode=\"{}\" XOffset=\"{}\" YOffset=\"{}\" Size=\"{}\" EffectColor=\"{}\" "
            "Opacity=\"{}\"/>",
            shadow->on ? "Drop" : "None", idml_number(shadow->x), idml_number(shadow->y),
            idml_number(shadow->blur), colour, percent(shadow->opacity));
    }
    if (look.feather && std::isfinite(*look.feather) && *look.feather > 0.0)
        out += fmt::format("<FeatherSetting Mode=\"Standard\" Width=\"{}\"/>", idml_number(*look.feather));
    return out.empty() ? out : "<TransparencySetting>" + out + "</TransparencySetting>";
}

void read_idml_effects(const IdmlReadState& state, pugi::xml_node element, Appearance& look) {
    if (const auto radius = corner_radius(element); radius && *radius > 0.0)
        look.corner_radius = std::min(*radius, 10'000.0);
    const pugi::xml_node transparency = idml_child_element(element, "TransparencySetting");
    const pugi::xml_node blending = idml_child_element(transparency, "BlendingSetting");
    if (const auto opacity = idml_number_attribute(blending, "Opacity"))
        look.opacity = static_cast<float>(std::clamp(*opacity / 100.0, 0.0, 1.0));
    if (const auto mode = idml_attribute(blending, "BlendMode")) {
        const auto known = std::find(kBlendModes.begin(), kBlendModes.end(), *mode);
        if (known != kBlendModes.end()) look.blend = static_cast<BlendMode>(known - kBlendModes.begin());
    }
    const pugi::xml_node shadow = idml_child_element(transparency, "DropShadowSetting");
    if (const auto mode = idml_attribute(shadow, "Mode")) {
        Shadow read;
        read.on = *mode == "Drop";
        read.x = length_or_zero(shadow, "XOffset");
        read.y = length_or_zero(shadow, "YOffset");
        read.blur = std::max(length_or_zero(shadow, "Size"), 0.0);
        const ColourLookup colour = lookup_idml_colour(state, idml_attribute(shadow, "EffectColor"));
        read.color = Color{Process{Rgb{0.0f, 0.0f, 0.0f}}};
        if (const auto* swatch = std::get_if<std::uint64_t>(&colour)) read.color = SwatchRef{*swatch};
        read.opacity = idml_tint(shadow, "Opacity");
        look.shadow = read;
    }
    const pugi::xml_node feather = idml_child_element(transparency, "FeatherSetting");
    if (idml_attribute(feather, "Mode") == "Standard") {
        const double width = length_or_zero(feather, "Width");
        if (width > 0.0) look.feather = width;
    }
}

}  // namespace layout::idml
