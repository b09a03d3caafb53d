#include "docimport/xml_tree.hpp"

#include <charconv>

#include "base/utf8.hpp"

namespace docimport {
namespace {

constexpr unsigned kParseFlags = pugi::parse_cdata | pugi::parse_wconv_attribute | pugi::parse_eol |
                                 pugi::parse_ws_pcdata | pugi::parse_doctype;

// The code point of the reference at `text[pos]` ("&...;"), and its length; none when malformed.
std::optional<std::pair<char32_t, std::size_t>> entity_at(std::string_view text, std::size_t pos) {
    const std::size_t end = text.find(';', pos);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view body = text.substr(pos + 1, end - pos - 1);
    const std::size_t length = end - pos + 1;
    if (body == "amp") return std::pair{U'&', length};
    if (body == "lt") return std::pair{U'<', length};
    if (body == "gt") return std::pair{U'>', length};
    if (body == "quot") return std::pair{U'"', length};
    if (body == "apos") return std::pair{U'\'', length};
    if (body.size() < 2 || body[0] != '#') return std::nullopt;
    std::string_view digits = body.substr(1);
    int base = 10;
    if (digits[0] == 'x') {
        base = 16;
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (ec != std::errc{} || ptr != digits.data() + digits.size()) return std::nullopt;
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return std::pair{static_cast<char32_t>(value), length};
}

bool references_well_formed(std::string_view text) {
    for (std::size_t pos = text.find('&'); pos != std::string_view::npos; pos = text.find('&', pos)) {
        const auto entity = entity_at(text, pos);
        if (!entity) return false;
        pos += entity->second;
    }
    return true;
}

std::string decode_references(std::string_view text) {
    if (text.find('&') == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t amp = text.find('&', pos);
        if (amp == std::string_view::npos) break;
        out.append(text.substr(pos, amp - pos));
        if (const auto entity = entity_at(text, amp)) {
            base::utf8::append(out, entity->first);
            pos = amp + entity->second;
        } else {
            out += '&';
            pos = amp + 1;
        }
    }
    out.append(text.substr(pos));
    return out;
}

}  // namespace

std::optional<XmlTree> parse_xml(std::string_view text, std::optional<std::size_t> node_limit) {
    auto document = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result parsed =
        document->load_buffer(text.data(), text.size(), kParseFlags, pugi::encoding_utf8);
    if (!parsed) return std::nullopt;
    std::size_t nodes = 1;
    for (pugi::xml_node node = document->first_child(); node;) {
        ++nodes;
        if (node_limit && nodes > *node_limit) return std::nullopt;
        switch (node.type()) {
            case pugi::node_doctype:
                return std::nullopt;
            case pugi::node_pcdata:
                if (!references_well_formed(node.value())) return std::nullopt;
                break;
            case pugi::node_element:
                for (pugi::xml_attribute attribute : node.attributes()) {
                    if (!references_well_formed(attribute.value())) return std::nullopt;
                }
                break;
            default:
                break;
        }
        // Iterative pre-order walk: no recursion on deep trees.
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && !node.next_sibling()) node = node.parent();
        if (node) node = node.next_sibling();
    }
    return XmlTree{std::move(document)};
}

std::string_view local_name(const char* name) {
    const std::string_view full(name);
    const std::size_t colon = full.rfind(':');
    return colon == std::string_view::npos ? full : full.substr(colon + 1);
}

std::optional<std::string> xml_attribute(pugi::xml_node element, std::string_view name) {
    for (pugi::xml_attribute attribute : element.attributes()) {
        if (local_name(attribute.name()) == name) return decode_references(attribute.value());
    }
    return std::nullopt;
}

pugi::xml_node first_child_named(pugi::xml_node element, std::string_view name) {
    for (pugi::xml_node child : element.children()) {
        if (is_named(child, name)) return child;
    }
    return {};
}

pugi::xml_node next_element_in(pugi::xml_node node, pugi::xml_node scope) {
    for (;;) {
        if (node.first_child()) {
            node = node.first_child();
        } else {
            while (node != scope && !node.next_sibling()) node = node.parent();
            if (node == scope) return {};
            node = node.next_sibling();
        }
        if (node.type() == pugi::node_element) return node;
    }
}

pugi::xml_node next_element_after(pugi::xml_node node, pugi::xml_node scope) {
    for (;;) {
        while (node != scope && !node.next_sibling()) node = node.parent();
        if (node == scope) return {};
        node = node.next_sibling();
        if (node.type() == pugi::node_element) return node;
    }
}

pugi::xml_node first_descendant_named(pugi::xml_node scope, std::string_view name) {
    for (pugi::xml_node node = next_element_in(scope, scope); node; node = next_element_in(node, scope)) {
        if (local_name(node) == name) return node;
    }
    return {};
}

bool is_text_node(pugi::xml_node node) {
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

std::string xml_text(pugi::xml_node node) {
    if (node.type() == pugi::node_cdata) return node.value();
    return decode_references(node.value());
}

std::optional<std::uint64_t> parse_unsigned(std::string_view text, std::uint64_t max) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || ptr != text.data() + text.size() || value > max) return std::nullopt;
    return value;
}

}  // namespace docimport
