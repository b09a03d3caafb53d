#pragma once

#include <pugixml.hpp>

#include <string>
#include <unordered_map>

#include "layout/model/document.hpp"

namespace layout::idml {

// The designmap's Layer elements, one per layer in order, each named "l{id}".
std::string idml_layer_elements(const layout::model::Document& document);

// ` ItemLayer="l{id}"` for an item on one of the document's layers; nothing for a layer it lacks.
std::string idml_item_layer(const layout::model::Document& document, layout::model::Id layer);

// The designmap's layers in their order, the first in place of the document's own first one; each
// Self, cut as ids are, to the id of its layer. A designmap without layers leaves the document's.
std::unordered_map<std::string, layout::model::Id> read_idml_layers(pugi::xml_node designmap_root,
                                                                    layout::model::Document& document);

}  // namespace layout::idml
