#include "layout/idml/idml_layers.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "layout/idml/idml_attributes.hpp"
#include "layout/idml/idml_read_state.hpp"
#include "layout/idml/idml_write_format.hpp"
#include "layout/idml/idml_xml.hpp"

namespace layout::idml {

using namespace layout::model;

namespace {

// As many as a saved document may hold.
constexpr std::size_t kMaxLayers = 1000;

// A layer's "#rrggbb" as its three channels, 0 to 255; nothing for any other text.
std::optional<std::array<unsigned, 3>> layer_channels(std::string_view colour) {
    if (colour.size() != 7 || colour[0] != '#') return std::nullopt;
    std::array<unsigned, 3> channels{};
    for (std::size_t c = 0; c < channels.size(); ++c) {
        const char* first = colour.data() + 1 + 2 * c;
        const auto [end, error] = std::from_chars(first, first + 2, channels[c], 16);
        if (error != std::errc() || end != first + 2) return std::nullopt;
    }
    return channels;
}

// The end of a Layer element: its colour, as the list of channels the file format gives a colour of its
// own, when the layer holds one.
std::string layer_end(const Layer& layer) {
    const auto channels = layer_channels(layer.color);
    if (!channels) return "/>\n";
    std::string out = "><Properties><LayerColor type=\"list\">";
    for (unsigned channel : *channels) out += fmt::format("<ListItem type=\"double\">{}</ListItem>", channel);
    return out + "</LayerColor></Properties></Layer>\n";
}

// The colour of a LayerColor list of three channels; another program's named colours are not read.
std::optional<std::string> read_layer_colour(pugi::xml_node layer) {
    const pugi::xml_node colour = idml_child_element(idml_child_element(layer, "Properties"), "LayerColor");
    std::vector<unsigned> channels;
    for (pugi::xml_node item : colour.children()) {
        if (!is_element_named(item, "ListItem")) continue;
        const auto value = parse_decimal(first_child_text(item).value_or(""));
        if (!value || channels.size() == 3) return std::nullopt;
        channels.push_back(static_cast<unsigned>(std::lround(std::clamp(*value, 0.0, 255.0))));
    }
    if (channels.size() != 3) return std::nullopt;
    return fmt::format("#{:02x}{:02x}{:02x}", channels[0], channels[1], channels[2]);
}

}  // namespace

std::string idml_layer_elements(const Document& document) {
    std::string out;
    for (const Layer& layer : document.layers) {
        out += fmt::format("<Layer Self=\"l{}\" Name=\"{}\" Visible=\"{}\" Locked=\"{}\" Printable=\"{}\"{}",
                           layer.id, escape_idml_text(layer.name), idml_flag(layer.visible),
                           idml_flag(layer.locked), idml_flag(layer.printable), layer_end(layer));
    }
    return out;
}

std::string idml_item_layer(const Document& document, Id layer) {
    const bool known = std::ranges::any_of(document.layers, [&](const Layer& l) { return l.id == layer; });
    return known ? fmt::format(" ItemLayer=\"l{}\"", layer) : std::string();
}

std::unordered_map<std::string, Id> read_idml_layers(pugi::xml_node designmap_root, Document& document) {
    std::unordered_map<std::string, Id> ids;
    std::vector<Layer> layers;
    for (pugi::xml_node child : designmap_root.children()) {
        if (!is_element_named(child, "Layer") || layers.size() == kMaxLayers) continue;
        Layer layer = layers.empty() && !document.layers.empty() ? document.layers.front() : Layer{};
        if (!layers.empty() || document.layers.empty()) layer.id = take_id(document);
        layer.name = cut_chars(idml_attribute(child, "Name").value_or(""), kIdLength);
        layer.visible = flag_attribute(child, "Visible").value_or(true);
        layer.locked = flag_attribute(child, "Locked").value_or(false);
        layer.printable = flag_attribute(child, "Printable").value_or(true);
        if (auto colour = read_layer_colour(child)) layer.color = std::move(*colour);
        if (const auto self = element_self(child)) ids.emplace(cut_chars(*self, kIdLength), layer.id);
        layers.push_back(std::move(layer));
    }
    if (!layers.empty()) document.layers = std::move(layers);
    return ids;
}

}  // namespace layout::idml
