#pragma once

#include <pugixml.hpp>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "layout/model/item.hpp"

namespace layout::idml {

// The hyperlinks of one package as its stories and items name them: each source's Self with its
// destination, in the order written.
struct IdmlHyperlinks {
    std::vector<std::pair<std::string, layout::model::Link>> sources;
    // Page item sources: each source's Self with the Self of its item.
    std::vector<std::pair<std::string, std::string>> item_sources;
    // Anchors in the text written so far, which number their destinations' Self.
    std::size_t text_destinations = 0;
};

// Opens a text source for linked text and notes its hyperlink; "</HyperlinkTextSource>" closes it.
std::string open_idml_link_source(IdmlHyperlinks& links, const layout::model::Link& link);

// A hyperlink whose source is the page item written with this Self.
void add_idml_item_link(IdmlHyperlinks& links, std::string_view item_self, const layout::model::Link& link);

// The destinations and hyperlinks of the designmap, one pair for each text source.
std::string idml_hyperlink_elements(const IdmlHyperlinks& links);

// The link of every text source that a hyperlink of the designmap names, by the source's Self. A page
// destination names a page by its Self, found in `pages` (page Self to index); one that names no page
// read is left out.
// The page items of the designmap's page item sources, by the items' Self, with where their hyperlinks
// lead; `sources` are the hyperlinks read by source.
std::unordered_map<std::string, layout::model::Link> read_idml_item_links(
    pugi::xml_node designmap_root, const std::unordered_map<std::string, layout::model::Link>& sources);

std::unordered_map<std::string, layout::model::Link> read_idml_hyperlinks(
    pugi::xml_node designmap_root, const std::unordered_map<std::string, std::size_t>& pages);

}  // namespace layout::idml
