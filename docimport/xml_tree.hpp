#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace docimport {

// A parsed XML part. Entity references are kept undecoded in the tree (they were checked when
// parsing) and decoded by the accessors below, so a malformed reference can fail the parse.
struct XmlTree {
    std::unique_ptr<pugi::xml_document> document;
    pugi::xml_node root() const { return *document; }
    pugi::xml_node root_element() const { return document->document_element(); }
};

// Parses with white-space text kept and any document type declaration refused. A tree of more
// than `node_limit` nodes (white-space text included) or a malformed entity reference fails.
std::optional<XmlTree> parse_xml(std::string_view text, std::optional<std::size_t> node_limit);

// An element or attribute name without its namespace prefix.
std::string_view local_name(const char* name);
inline std::string_view local_name(pugi::xml_node node) {
    return local_name(node.name());
}
inline bool is_named(pugi::xml_node node, std::string_view name) {
    return node.type() == pugi::node_element && local_name(node) == name;
}

// The attribute whose local name is `name`, decoded; none when absent.
std::optional<std::string> xml_attribute(pugi::xml_node element, std::string_view name);

// The first child element with that local name, or an empty node.
pugi::xml_node first_child_named(pugi::xml_node element, std::string_view name);

// The first element after `node` in document order, or an empty node; `scope` bounds the walk.
pugi::xml_node next_element_in(pugi::xml_node node, pugi::xml_node scope);
// The element after `node` and all it holds, in document order within `scope`; none at the scope's end.
pugi::xml_node next_element_after(pugi::xml_node node, pugi::xml_node scope);

// The first descendant element of `scope` with that local name, in document order.
pugi::xml_node first_descendant_named(pugi::xml_node scope, std::string_view name);

// Whether a node holds character data, and that data decoded.
bool is_text_node(pugi::xml_node node);
std::string xml_text(pugi::xml_node node);

// An unsigned decimal number with one optional leading "+", fitting in `max`.
std::optional<std::uint64_t> parse_unsigned(std::string_view text, std::uint64_t max);

}  // namespace docimport
