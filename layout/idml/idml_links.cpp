#include "layout/idml/idml_links.hpp"

#include <fmt/format.h>

#include "layout/idml/idml_attributes.hpp"
#include "layout/idml/idml_read_state.hpp"
#include "layout/idml/idml_write_format.hpp"
#include "layout/idml/idml_xml.hpp"

namespace layout::idml {

using namespace layout::model;

namespace {

constexpr std::size_t kMaxHyperlinks = 100'000;
constexpr std::size_t kMaxUrlChars = 2048;

}  // namespace

std::string open_idml_link_source(IdmlHyperlinks& links, const Link& link) {
    const std::size_t n = links.sources.size();
    links.sources.emplace_back(fmt::format("hs{}", n), link);
    return fmt::format("<HyperlinkTextSource Self=\"hs{0}\" Name=\"hs{0}\" Hidden=\"false\">", n);
}

void add_idml_item_link(IdmlHyperlinks& links, std::string_view item_self, const Link& link) {
    const std::size_t n = links.sources.size();
    links.sources.emplace_back(fmt::format("hs{}", n), link);
    links.item_sources.emplace_back(fmt::format("hs{}", n), std::string(item_self));
}

std::string idml_hyperlink_elements(const IdmlHyperlinks& links) {
    std::string out;
    for (const auto& [source, item] : links.item_sources) {
        out += fmt::format(
            "<HyperlinkPageItemSource Self=\"{0}\" Name=\"{0}\" SourcePageItem=\"{1}\" "
            "Hidden=\"false\"/>\n",
            source, item);
    }
    for (std::size_t n = 0; n < links.sources.size(); ++n) {
        const auto& [source, link] = links.sources[n];
        if (const auto* url = std::get_if<UrlLink>(&link)) {
            const std::string text = escape_idml_text(url->url);
            out += fmt::format(
                "<HyperlinkURLDestination Self=\"hd{0}\" Name=\"{1}\" DestinationURL=\"{1}\" Hidden=\"true\" "
                "DestinationUniqueKey=\"{2}\"/>\n",
                n, text, n + 1);
        } else {
            const std::uint64_t page = std::get<PageLink>(link).index;
            out += fmt::format(
                "<HyperlinkPageDestination Self=\"hd{0}\" Name=\"Page {1}\" DestinationPage=\"pg{2}\" "
                "ViewSetting=\"FitWindow\" Hidden=\"true\" DestinationUniqueKey=\"{3}\"/>\n",
                n, page + 1, page, n + 1);
        }
        out += fmt::format(
            "<Hyperlink Self=\"hl{0}\" Name=\"Hyperlink {1}\" Source=\"{2}\" Visible=\"false\"><Properties>"
            "<Destination type=\"object\">hd{0}</Destination></Properties></Hyperlink>\n",
            n, n + 1, source);
    }
    return out;
}

std::unordered_map<std::string, Link> read_idml_hyperlinks(
    pugi::xml_node designmap_root, const std::unordered_map<std::string, std::size_t>& pages) {
    std::unordered_map<std::string, Link> destinations;
    for (pugi::xml_node element : elements_named(designmap_root, "HyperlinkURLDestination")) {
        const auto self = element_self(element);
        const auto url = idml_attribute(element, "DestinationURL");
        if (self && url && destinations.size() < kMaxHyperlinks)
            destinations.emplace(cut_chars(*self, kIdLength), UrlLink{cut_chars(*url, kMaxUrlChars)});
    }
    for (pugi::xml_node element : elements_named(designmap_root, "HyperlinkPageDestination")) {
        const auto self = element_self(element);
        const auto page = idml_property(element, "DestinationPage");
        if (!self || !page || destinations.size() >= kMaxHyperlinks) continue;
        if (const auto found = pages.find(cut_chars(*page, kIdLength)); found != pages.end())
            destinations.emplace(cut_chars(*self, kIdLength), PageLink{found->second});
    }
    std::unordered_map<std::string, Link> sources;
    for (pugi::xml_node element : elements_named(designmap_root, "Hyperlink")) {
        if (sources.size() >= kMaxHyperlinks) break;
        const auto source = idml_property(element, "Source");
        const auto destination = idml_property(element, "Destination");
        if (!source || !destination) continue;
        if (const auto found = destinations.find(cut_chars(*destination, kIdLength));
            found != destinations.end())
            sources.emplace(cut_chars(*source, kIdLength), found->second);
    }
    return sources;
}

std::unordered_map<std::string, Link> read_idml_item_links(
    pugi::xml_node designmap_root, const std::unordered_map<std::string, Link>& sources) {
    std::unordered_map<std::string, Link> items;
    for (pugi::xml_node element : elements_named(designmap_root, "HyperlinkPageItemSource")) {
        if (items.size() >= kMaxHyperlinks) break;
        const auto self = element_self(element);
        const auto item = idml_property(element, "SourcePageItem");
        if (!self || !item) continue;
        if (const auto found = sources.find(cut_chars(*self, kIdLength)); found != sources.end())
            items.emplace(cut_chars(*item, kIdLength), found->second);
    }
    return items;
}

}  // namespace layout::idml
