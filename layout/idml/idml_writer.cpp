#include "layout/idml/idml_writer.hpp"

#include <fmt/format.h>

#include <limits>

#include "archive/zip_writer.hpp"
#include "layout/idml/idml_colour_table.hpp"
#include "layout/idml/idml_item_writer.hpp"
#include "layout/idml/idml_layers.hpp"
#include "layout/idml/idml_metadata.hpp"
#include "layout/idml/idml_sections.hpp"
#include "layout/idml/idml_story_writer.hpp"
#include "layout/idml/idml_write_format.hpp"
#include "layout/idml/idml_xml.hpp"
#include "layout/model/numbering.hpp"
#include "layout/model/page_geometry.hpp"

namespace layout::idml {

using namespace layout::model;

namespace {

constexpr std::string_view kMimetype = "application/vnd.adobe.indesign-idml-package";
constexpr std::string_view kContainer =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<container version=\"1.0\" "
    "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles><rootfile "
    "full-path=\"designmap.xml\" "
    "media-type=\"text/xml\"/></rootfiles></container>\n";

using Part = std::pair<std::string, std::string>;

// The end of a Page element: its ruler guides, in the page's own coordinates, then the closing tag.
std::string page_end(const std::string& self, const std::vector<Guide>& guides) {
    if (guides.empty()) return "/>";
    std::string out = ">";
    for (std::size_t g = 0; g < guides.size(); ++g) {
        out += fmt::format("<Guide Self=\"{}g{}\" Orientation=\"{}\" Location=\"{}\"/>", self, g,
                           guides[g].vertical ? "Vertical" : "Horizontal", idml_number(guides[g].at));
    }
    return out + "</Page>";
}

std::string master_part(IdmlColorTable& table, const Document& document, const Master& master) {
    const Setup& setup = document.setup;
    // A single-sided document shows only the right side, but a left side that holds something goes out
    // too, so that what the user put there is not lost.
    const bool with_left = setup.facing || !master.left.items->empty() || !master.left.guides.empty();
    std::vector<const MasterPage*> pages;
    if (with_left) pages.push_back(&master.left);
    pages.push_back(&master.right);
    std::string body =
        fmt::format("<MasterSpread Self=\"ms{}\" Name=\"{}\" NamePrefix=\"{}\" PageCount=\"{}\"{}>\n",
                    master.id, escape_idml_text(master.name), escape_idml_text(master.prefix), pages.size(),
                    master.based_on ? fmt::format(" BasedOn=\"ms{}\"", *master.based_on) : "");
    std::vector<geometry::Affine> placements;
    for (std::size_t k = 0; k < pages.size(); ++k) {
        const bool left = with_left && k == 0;
        placements.push_back(idml_page_placement(left, setup.width, setup.height));
        body += fmt::format("<Page Self=\"msp{}_{}\" GeometricBounds=\"0 0 {} {}\" ItemTransform=\"{}\"{}\n",
                            master.id, k, idml_number(setup.height), idml_number(setup.width),
                            idml_matrix_text(placements.back()),
                            page_end(fmt::format("msp{}_{}", master.id, k), pages[k]->guides));
    }
    for (std::size_t k = 0; k < pages.size(); ++k) {
        for (const Item& item : *pages[k]->items) write_idml_item(table, body, item, placements[k], 0);
    }
    body += "</MasterSpread>\n";
    return wrap_idml_part("MasterSpread", body);
}

std::string spread_part(IdmlColorTable& table, const Document& document, std::size_t s,
                        const std::vector<std::size_t>& spread) {
    std::string body = fmt::format("<Spread Self=\"sp{}\" PageCount=\"{}\">\n", s, spread.size());
    std::vector<geometry::Affine> placements;
    for (std::size_t p : spread) {
        const Page& page = document.pages[p];
        const double width = page.size ? page.size->width : document.setup.width;
        const double height = page.size ? page.size->height : document.setup.height;
        placements.push_back(idml_page_placement(is_left_page(document.setup, p), width, height));
        body += fmt::format(
            "<Page Self=\"pg{}\" Name=\"{}\" AppliedMaster=\"{}\" GeometricBounds=\"0 0 {} {}\" "
            "ItemTransform=\"{}\"{}\n",
            p, escape_idml_text(idml_page_name(document, p)),
            page.master ? fmt::format("ms{}", *page.master) : "n", idml_number(height), idml_number(width),
            idml_matrix_text(placements.back()), page_end(fmt::format("pg{}", p), page.guides));
    }
    for (std::size_t i = 0; i < spread.size(); ++i) {
        for (const Item& item : *document.pages[spread[i]].items)
            write_idml_item(table, body, item, placements[i], 0);
    }
    body += "</Spread>\n";
    return wrap_idml_part("Spread", body);
}

std::string preferences_part(const Setup& s) {
    const auto n = idml_number;
    return wrap_idml_part(
        "Preferences",
        fmt::format(
            "<DocumentPreference PageWidth=\"{}\" PageHeight=\"{}\" FacingPages=\"{}\" "
            "DocumentBleedTopOffset=\"{}\" DocumentBleedBottomOffset=\"{}\" "
            "DocumentBleedInsideOrLeftOffset=\"{}\" DocumentBleedOutsideOrRightOffset=\"{}\" "
            "SlugTopOffset=\"{}\" SlugBottomOffset=\"{}\" SlugInsideOrLeftOffset=\"{}\" "
            "SlugRightOrOutsideOffset=\"{}\"/>\n<MarginPreference ColumnCount=\"{}\" ColumnGutter=\"{}\" "
            "Top=\"{}\" Bottom=\"{}\" Left=\"{}\" Right=\"{}\"/>\n",
            n(s.width), n(s.height), idml_flag(s.facing), n(s.bleed.top), n(s.bleed.bottom), n(s.bleed.left),
            n(s.bleed.right), n(s.slug.top), n(s.slug.bottom), n(s.slug.left), n(s.slug.right), s.columns,
            n(s.gutter), n(s.margins.top), n(s.margins.bottom), n(s.margins.inside), n(s.margins.outside)));
}

std::string designmap_text(const Document& document, const std::vector<Part>& parts,
                           const IdmlHyperlinks& links) {
    std::string stories;
    for (const auto& story : document.stories) {
        if (!stories.empty()) stories += ' ';
        stories += fmt::format("st{}", story->id);
    }
    std::string out = fmt::format(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<?aid style=\"50\" type=\"document\" "
        "readerVersion=\"6.0\" featureSet=\"257\" product=\"8.0(370)\" ?>\n<Document xmlns:idPkg=\"{}\" "
        "DOMVersion=\"8.0\" Self=\"d\" StoryList=\"{}\">\n<idPkg:Graphic src=\"Resources/Graphic.xml\"/>\n"
        "<idPkg:Styles src=\"Resources/Styles.xml\"/>\n<idPkg:Preferences "
        "src=\"Resources/Preferences.xml\"/>\n",
        kPackagingNamespace, stories);
    out += idml_layer_elements(document);
    out += idml_section_elements(document);
    for (const auto& [name, text] : parts) {
        const char* kind = name.starts_with("MasterSpreads/") ? "MasterSpread"
                           : name.starts_with("Spreads/")     ? "Spread"
                                                              : "Story";
        out += fmt::format("<idPkg:{} src=\"{}\"/>\n", kind, name);
    }
    return out + idml_hyperlink_elements(links) + "</Document>\n";
}

// A hyperlink for each linked item of the pages and templates, group members too.
void add_item_links(IdmlHyperlinks& links, const std::vector<Item>& items) {
    for (const Item& item : items) {
        if (item.link) add_idml_item_link(links, fmt::format("i{}", item.id), *item.link);
        if (const auto* group = as_group(item)) add_item_links(links, group->items);
    }
}

void add_item_links(IdmlHyperlinks& links, const Document& document) {
    for (const Master& master : document.masters) {
        add_item_links(links, *master.left.items);
        add_item_links(links, *master.right.items);
    }
    for (const Page& page : document.pages) add_item_links(links, *page.items);
}

}  // namespace

geometry::Affine idml_page_placement(bool left, double width, double height) {
    return geometry::Affine::translate(left ? -width : 0.0, -height / 2.0);
}

std::string idml_page_name(const Document& document, std::size_t page) {
    const Section* section = nullptr;
    for (const Section& s : document.sections) {
        if (s.start <= page && (!section || s.start >= section->start)) section = &s;
    }
    if (!section) return fmt::format("{}", page + 1);
    const std::uint64_t number = page - section->start + section->first_number;
    const auto capped = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(number, std::numeric_limits<std::uint32_t>::max()));
    return section->prefix + format_numbering(capped, section->style);
}

std::expected<std::vector<std::byte>, IdmlError> write_idml(const Document& document) {
    return write_idml(document, idml_shown_words(document));
}

std::expected<std::vector<std::byte>, IdmlError> write_idml(const Document& document,
                                                            const ShownWords& shown) {
    IdmlColorTable table{document, {}, {}};
    IdmlHyperlinks links;
    std::vector<Part> parts;
    for (const Master& master : document.masters) {
        parts.emplace_back(fmt::format("MasterSpreads/MasterSpread_ms{}.xml", master.id),
                           master_part(table, document, master));
    }
    const auto spreads = page_spreads(document.setup.facing, document.pages.size());
    for (std::size_t s = 0; s < spreads.size(); ++s) {
        parts.emplace_back(fmt::format("Spreads/Spread_sp{}.xml", s),
                           spread_part(table, document, s, spreads[s]));
    }
    for (const auto& story : document.stories) {
        parts.emplace_back(fmt::format("Stories/Story_st{}.xml", story->id),
                           wrap_idml_part("Story", idml_story_body(table, links, shown, *story)));
    }
    add_item_links(links, document);
    const std::string styles = wrap_idml_part("Styles", idml_styles_body(table));
    const std::string graphic = wrap_idml_part("Graphic", idml_graphic_body(table));
    const std::string preferences = preferences_part(document.setup);
    const std::string designmap = designmap_text(document, parts, links);

    archive::MemorySink sink;
    archive::ZipWriter writer(sink);
    auto add = [&](std::string_view name, std::string_view text, archive::Compression compression) {
        archive::EntryOptions options;
        options.compression = compression;
        return writer.add(name, std::as_bytes(std::span(text.data(), text.size())), options);
    };
    bool ok = add("mimetype", kMimetype, archive::Compression::Stored).has_value() &&
              add("designmap.xml", designmap, archive::Compression::Deflate).has_value() &&
              add("META-INF/container.xml", kContainer, archive::Compression::Deflate).has_value() &&
              add("Resources/Graphic.xml", graphic, archive::Compression::Deflate).has_value() &&
              add("Resources/Styles.xml", styles, archive::Compression::Deflate).has_value() &&
              add("Resources/Preferences.xml", preferences, archive::Compression::Deflate).has_value();
    if (const std::string metadata = idml_metadata_part(document.info); ok && !metadata.empty())
        ok = add(kIdmlMetadataPart, metadata, archive::Compression::Deflate).has_value();
    for (std::size_t i = 0; ok && i < parts.size(); ++i) {
        ok = add(parts[i].first, parts[i].second, archive::Compression::Deflate).has_value();
    }
    if (!ok || !writer.finish()) return std::unexpected(IdmlError::WriteFailed);
    return sink.take();
}

}  // namespace layout::idml
