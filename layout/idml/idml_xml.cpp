#include "layout/idml/idml_xml.hpp"

#include <cctype>
#include <charconv>

#include "base/utf8.hpp"

namespace layout::idml {
namespace {

constexpr unsigned kParseFlags =
    pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_pi | pugi::parse_doctype;
constexpr std::size_t kNodeLimit = 40'000'000;
constexpr std::size_t kDepthLimit = 256;

}  // namespace

std::expected<IdmlXml, IdmlError> parse_idml_xml(std::string_view text) {
    auto document = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result parsed =
        document->load_buffer(text.data(), text.size(), kParseFlags, pugi::encoding_utf8);
    if (!parsed) return std::unexpected(IdmlError::NotIdml);
    // One walk counts the nodes, refuses a declaration and measures element nesting.
    std::size_t nodes = 0;
    std::size_t depth = 0;
    bool too_deep = false;
    pugi::xml_node node = document->first_child();
    while (node) {
        if (++nodes > kNodeLimit) return std::unexpected(IdmlError::NotIdml);
        if (node.type() == pugi::node_doctype) return std::unexpected(IdmlError::NotIdml);
        if (node.type() == pugi::node_element && depth + 1 > kDepthLimit) too_deep = true;
        if (node.first_child()) {
            ++depth;
            node = node.first_child();
            continue;
        }
        while (node && !node.next_sibling()) {
            node = node.parent();
            if (!node || node == *document) {
                node = pugi::xml_node();
                break;
            }
            --depth;
        }
        if (node) node = node.next_sibling();
    }
    if (too_deep) return std::unexpected(IdmlError::TooLarge);
    return IdmlXml{std::move(document)};
}

std::string_view local_name(pugi::xml_node node) {
    const std::string_view name = node.name();
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool is_element_named(pugi::xml_node node, std::string_view name) {
    return node.type() == pugi::node_element && local_name(node) == name;
}

bool in_packaging_namespace(pugi::xml_node element) {
    const std::string_view name = element.name();
    const std::size_t colon = name.find(':');
    const std::string declaration = colon == std::string_view::npos
                                        ? std::string("xmlns")
                                        : "xmlns:" + std::string(name.substr(0, colon));
    for (pugi::xml_node at = element; at && at.type() == pugi::node_element; at = at.parent()) {
        if (const pugi::xml_attribute a = at.attribute(declaration.c_str()))
            return a.value() == kPackagingNamespace;
    }
    return false;
}

namespace {

template <typename Visit>
void walk_elements(pugi::xml_node scope, Visit&& visit) {
    pugi::xml_node node = scope.first_child();
    while (node) {
        if (node.type() == pugi::node_element && !visit(node)) return;
        if (node.first_child() && node.type() == pugi::node_element) {
            node = node.first_child();
            continue;
        }
        while (node && node != scope && !node.next_sibling()) node = node.parent();
        if (!node || node == scope) return;
        node = node.next_sibling();
    }
}

}  // namespace

pugi::xml_node find_idml_element(pugi::xml_node scope, std::initializer_list<std::string_view> names) {
    pugi::xml_node found;
    walk_elements(scope, [&](pugi::xml_node element) {
        const std::string_view name = local_name(element);
        for (std::string_view wanted : names) {
            if (name == wanted && !in_packaging_namespace(element)) {
                found = element;
                return false;
            }
        }
        return true;
    });
    return found;
}

pugi::xml_node first_element_named(pugi::xml_node scope, std::string_view name) {
    pugi::xml_node found;
    walk_elements(scope, [&](pugi::xml_node element) {
        if (local_name(element) != name) return true;
        found = element;
        return false;
    });
    return found;
}

std::vector<pugi::xml_node> elements_named(pugi::xml_node scope, std::string_view name) {
    std::vector<pugi::xml_node> found;
    walk_elements(scope, [&](pugi::xml_node element) {
        if (local_name(element) == name) found.push_back(element);
        return true;
    });
    return found;
}

pugi::xml_node idml_child_element(pugi::xml_node element, std::string_view name) {
    for (pugi::xml_node child : element.children()) {
        if (is_element_named(child, name)) return child;
    }
    return {};
}

std::optional<std::string> idml_attribute(pugi::xml_node element, std::string_view name) {
    for (pugi::xml_attribute a : element.attributes()) {
        if (name == a.name()) return std::string(a.value());
    }
    return std::nullopt;
}

std::optional<std::string> element_self(pugi::xml_node element) {
    return idml_attribute(element, "Self");
}

bool is_text(pugi::xml_node node) {
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

std::optional<std::string> first_child_text(pugi::xml_node element) {
    const pugi::xml_node first = element.first_child();
    if (!first || !is_text(first)) return std::nullopt;
    return std::string(first.value());
}

std::string cut_chars(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < text.size(); ++n) base::utf8::next(text, pos);
    return std::string(text.substr(0, pos));
}

bool is_unicode_space(char32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}

std::string_view trim_space(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t pos = start;
        if (!is_unicode_space(base::utf8::next(text, pos))) break;
        start = pos;
    }
    std::size_t end = start;
    for (std::size_t pos = start; pos < text.size();) {
        const char32_t cp = base::utf8::next(text, pos);
        if (!is_unicode_space(cp)) end = pos;
    }
    return text.substr(start, end - start);
}

std::vector<std::string_view> split_space(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t word_start = std::string_view::npos;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t at = pos;
        const char32_t cp = base::utf8::next(text, pos);
        if (is_unicode_space(cp)) {
            if (word_start != std::string_view::npos)
                words.push_back(text.substr(word_start, at - word_start));
            word_start = std::string_view::npos;
        } else if (word_start == std::string_view::npos) {
            word_start = at;
        }
    }
    if (word_start != std::string_view::npos) words.push_back(text.substr(word_start));
    return words;
}

std::optional<double> parse_decimal(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::string_view digits = text;
    bool negative = false;
    if (digits.front() == '+' || digits.front() == '-') {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty() ||
        !(std::isdigit(static_cast<unsigned char>(digits.front())) || digits.front() == '.')) {
        return std::nullopt;
    }
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc{} || ptr != digits.data() + digits.size()) return std::nullopt;
    return negative ? -value : value;
}

}  // namespace layout::idml
