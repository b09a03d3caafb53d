#pragma once

#include <pugixml.hpp>

#include <expected>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layout/idml/idml_error.hpp"

namespace layout::idml {

inline constexpr std::string_view kPackagingNamespace =
    "http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging";

// A parsed part; the tree is read-only once made.
struct IdmlXml {
    std::unique_ptr<pugi::xml_document> document;
    pugi::xml_node root_element() const { return document->document_element(); }
};

// Document type declarations are refused, processing instructions and white-space text kept.
std::expected<IdmlXml, IdmlError> parse_idml_xml(std::string_view text);

std::string_view local_name(pugi::xml_node node);
bool is_element_named(pugi::xml_node node, std::string_view name);
// Whether the element's prefix resolves to the packaging namespace.
bool in_packaging_namespace(pugi::xml_node element);

// The first element of the whole tree, in document order, with one of these local names and outside the
// packaging namespace.
pugi::xml_node find_idml_element(pugi::xml_node scope, std::initializer_list<std::string_view> names);
// The first element of the tree with this local name, namespace not tested.
pugi::xml_node first_element_named(pugi::xml_node scope, std::string_view name);
// Every element of the tree with this local name, in document order.
std::vector<pugi::xml_node> elements_named(pugi::xml_node scope, std::string_view name);

// The first child element with exactly this local name.
pugi::xml_node idml_child_element(pugi::xml_node element, std::string_view name);

// The attribute of exactly this name, without a namespace prefix.
std::optional<std::string> idml_attribute(pugi::xml_node element, std::string_view name);
std::optional<std::string> element_self(pugi::xml_node element);

bool is_text(pugi::xml_node node);
// The content of the first child when that child is text; none otherwise.
std::optional<std::string> first_child_text(pugi::xml_node element);

// The first `count` characters of UTF-8 text.
std::string cut_chars(std::string_view text, std::size_t count);
bool is_unicode_space(char32_t cp);
std::string_view trim_space(std::string_view text);
std::vector<std::string_view> split_space(std::string_view text);
// A decimal number with an optional sign, fraction and exponent; the whole text must be the number.
std::optional<double> parse_decimal(std::string_view text);

}  // namespace layout::idml
