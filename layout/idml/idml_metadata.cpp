#include "layout/idml/idml_metadata.hpp"

#include <fmt/format.h>

#include "layout/idml/idml_read_state.hpp"
#include "layout/idml/idml_write_format.hpp"
#include "layout/idml/idml_xml.hpp"

namespace layout::idml {

namespace {

// As long as a document's own title may be.
constexpr std::size_t kMaxInfoChars = 1000;

// The text of the first list item of the packet's element of that name.
std::optional<std::string> first_item(pugi::xml_node root, std::string_view name) {
    const pugi::xml_node element = first_element_named(root, name);
    const pugi::xml_node item = element ? first_element_named(element, "li") : pugi::xml_node();
    if (!item) return std::nullopt;
    return cut_chars(item.text().get(), kMaxInfoChars);
}

}  // namespace

std::string idml_metadata_part(const layout::model::FileInfo& info) {
    if (info.title.empty() && info.author.empty() && info.language.empty()) return {};
    std::string fields;
    if (!info.title.empty())
        fields +=
            fmt::format("<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">{}</rdf:li></rdf:Alt></dc:title>",
                        escape_idml_text(info.title));
    if (!info.author.empty())
        fields += fmt::format("<dc:creator><rdf:Seq><rdf:li>{}</rdf:li></rdf:Seq></dc:creator>",
                              escape_idml_text(info.author));
    if (!info.language.empty())
        fields += fmt::format("<dc:language><rdf:Bag><rdf:li>{}</rdf:li></rdf:Bag></dc:language>",
                              escape_idml_text(info.language));
    return fmt::format(
        "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n<x:xmpmeta "
        "xmlns:x=\"adobe:ns:meta/\">"
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\">{}</rdf:Description></rdf:RDF></x:xmpmeta>\n"
        "<?xpacket end=\"r\"?>\n",
        fields);
}

void read_idml_metadata(pugi::xml_node root, layout::model::FileInfo& info) {
    if (auto title = first_item(root, "title")) info.title = std::move(*title);
    if (auto author = first_item(root, "creator")) info.author = std::move(*author);
    if (auto language = first_item(root, "language")) info.language = std::move(*language);
}

}  // namespace layout::idml
