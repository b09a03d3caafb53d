#include "layout/idml/idml_layers.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "layout/idml/idml_read_state.hpp"
#include "layout/idml/idml_write_format.hpp"
#include "layout/idml/idml_xml.hpp"

namespace layout::idml {

using namespace layout::model;

namespace {

// As many as a saved document may hold.
constexpr std::size_t kMaxLayers = 1000;

bool flag_or(pugi::xml_node element, std::string_view name, bool otherwise) {
    const auto value = idml_attribute(element, name);
    return value ? *value == "true" : otherwise;
}

}  // namespace

std::string idml_layer_elements(const Document& document) {
    std::string out;
    for (const Layer& layer : document.layers) {
        out +=
            fmt::format("<Layer Self=\"l{}\" Name=\"{}\" Visible=\"{}\" Locked=\"{}\" Printable=\"{}\"/>\n",
                        layer.id, escape_idml_text(layer.name), idml_flag(layer.visible),
                        idml_flag(layer.locked), idml_flag(layer.printable));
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
        layer.visible = flag_or(child, "Visible", true);
        layer.locked = flag_or(child, "Locked", false);
        layer.printable = flag_or(child, "Printable", true);
        if (const auto self = element_self(child)) ids.emplace(cut_chars(*self, kIdLength), layer.id);
        layers.push_back(std::move(layer));
    }
    if (!layers.empty()) document.layers = std::move(layers);
    return ids;
}

}  // namespace layout::idml
