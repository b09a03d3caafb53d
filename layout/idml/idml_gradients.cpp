#include "layout/idml/idml_gradients.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "layout/idml/idml_attributes.hpp"
#include "layout/idml/idml_write_format.hpp"
#include "layout/idml/idml_xml.hpp"

namespace layout::idml {

using namespace layout::model;

namespace {

constexpr std::size_t kMaxGradients = 10'000;
constexpr std::size_t kMaxStops = 100;

}  // namespace

std::string idml_gradient_ref(IdmlColorTable& table, const Gradient& gradient) {
    std::vector<std::pair<std::string, std::string>> stops;  // colour id, location
    for (std::size_t s = 0; s < gradient.stops.size() && s < kMaxStops; ++s) {
        const GradientStop& stop = gradient.stops[s];
        const double at = std::isfinite(stop.at) ? std::clamp(static_cast<double>(stop.at), 0.0, 1.0) : 0.0;
        stops.emplace_back(idml_color_ref(table, stop.color), idml_number(at * 100.0));
    }
    const char* type = gradient.kind == GradientKind::Radial ? "Radial" : "Linear";
    std::string key = fmt::format("gradient {}", type);
    for (const auto& [colour, at] : stops) key += fmt::format(" {} {}", colour, at);
    if (const auto found = table.ids.find(key); found != table.ids.end()) return found->second;
    const std::size_t n = table.ids.size() + 1;
    const std::string self = fmt::format("Gradient/g{}", n);
    std::string element =
        fmt::format("<Gradient Self=\"{}\" Type=\"{}\" Name=\"Gradient {}\">", self, type, n);
    for (std::size_t s = 0; s < stops.size(); ++s) {
        element += fmt::format("<GradientStop Self=\"{}s{}\" StopColor=\"{}\" Location=\"{}\"/>", self, s,
                               stops[s].first, stops[s].second);
    }
    table.generated.push_back(element + "</Gradient>\n");
    table.ids.emplace(std::move(key), self);
    return self;
}

void read_idml_gradients(IdmlReadState& state, pugi::xml_node part) {
    for (pugi::xml_node element : elements_named(part, "Gradient")) {
        if (state.gradients.size() == kMaxGradients) return;
        const auto self = element_self(element);
        if (!self) continue;
        Gradient gradient;
        gradient.kind =
            idml_attribute(element, "Type") == "Radial" ? GradientKind::Radial : GradientKind::Linear;
        for (pugi::xml_node stop : element.children()) {
            if (!is_element_named(stop, "GradientStop") || gradient.stops.size() == kMaxStops) continue;
            const ColourLookup colour = lookup_idml_colour(state, idml_attribute(stop, "StopColor"));
            const auto* swatch = std::get_if<std::uint64_t>(&colour);
            if (!swatch) continue;
            const double at = std::clamp(idml_number_attribute(stop, "Location").value_or(0.0), 0.0, 100.0);
            gradient.stops.push_back({static_cast<float>(at / 100.0), SwatchRef{*swatch}});
        }
        if (!gradient.stops.empty()) state.gradients[cut_chars(*self, kIdLength)] = std::move(gradient);
    }
}

std::optional<Gradient> idml_fill_gradient(const IdmlReadState& state, pugi::xml_node element) {
    const auto fill = idml_attribute(element, "FillColor");
    if (!fill) return std::nullopt;
    const auto found = state.gradients.find(cut_chars(*fill, kIdLength));
    if (found == state.gradients.end()) return std::nullopt;
    Gradient gradient = found->second;
    const double angle = idml_number_attribute(element, "GradientFillAngle").value_or(0.0);
    gradient.angle = static_cast<float>(std::fmod(angle, 360.0));
    return gradient;
}

}  // namespace layout::idml
