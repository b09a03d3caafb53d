#include "pdf_engine/export_links.hpp"

#include <fmt/format.h>

#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "pdf_engine/export_pages.hpp"
#include "pdf_engine/pdf_outline.hpp"

namespace pdf_engine {
namespace {

namespace model = layout::model;

// Where links lead, addresses and pages counted from 0, each with how many links lead there: a
// stretch of linked words, or an item.
struct LinkTargets {
    std::map<std::string, std::size_t> addresses;
    std::map<std::uint64_t, std::size_t> pages;
};

// A PDF carries web and mail addresses only, and links to the pages it holds.
void add_link(const model::Link& link, std::size_t page_count, LinkTargets& targets) {
    if (const auto* url = std::get_if<model::UrlLink>(&link)) {
        if (link_uri_allowed(url->url)) ++targets.addresses[url->url];
    } else if (const auto index = std::get<model::PageLink>(link).index; index < page_count) {
        ++targets.pages[index];
    }
}

// Runs side by side with the same link are one stretch; a stretch that breaks over lines has an
// annotation on each, so a stretch asks for one at least.
void add_paragraph_links(const model::Para& para, std::size_t page_count, LinkTargets& targets) {
    const model::Link* previous = nullptr;
    for (const model::Run& run : para.runs) {
        if (run.text.empty()) continue;  // an object between linked words shows nothing of its own here
        const model::Link* link = run.link ? &*run.link : nullptr;
        if (link && (!previous || *previous != *link)) add_link(*link, page_count, targets);
        previous = link;
    }
}

void add_story_links(const model::Story& story, std::size_t page_count, LinkTargets& targets) {
    for (const model::Block& block : story.blocks) {
        if (const auto* para = std::get_if<model::Para>(&block)) {
            add_paragraph_links(*para, page_count, targets);
            continue;
        }
        for (const model::Cell& cell : std::get<model::Table>(block).cells)
            for (const model::Para& para : cell.paragraphs) add_paragraph_links(para, page_count, targets);
    }
}

// The links of the items shown and of the stories their frames hold.
void add_item_links(const model::Document& document, const std::vector<model::Item>& items,
                    std::unordered_set<model::Id>& stories, LinkTargets& targets) {
    for (const model::Item& item : items) {
        if (item.hidden) continue;
        if (item.link) add_link(*item.link, document.pages.size(), targets);
        if (const auto* text = model::as_text_frame(item); text && stories.insert(text->story).second) {
            if (const model::Story* story = model::find_story(document, text->story))
                add_story_links(*story, document.pages.size(), targets);
        }
        if (const auto* group = model::as_group(item))
            add_item_links(document, group->items, stories, targets);
    }
}

struct PdfLink {
    std::size_t page = 0;  // the page it is on, from 0
    std::optional<std::string> address;
    std::optional<std::size_t> to_page;
};

std::optional<PdfLink> link_of(const PdfFile& file, const PdfPages& pages, const Object& annotation) {
    const auto dict = resolve_dict(file, annotation);
    if (!dict || pdf_name(*dict, "Subtype") != "Link") return std::nullopt;
    const Entry* action_entry = dict_get(dict->entries, "A");
    const auto action = action_entry ? resolve_dict(file, action_entry->value) : std::nullopt;
    if (!action) return PdfLink{};
    PdfLink link;
    const auto kind = pdf_name(*action, "S");
    const Entry* uri = kind == "URI" ? dict_get(action->entries, "URI") : nullptr;
    if (uri && std::holds_alternative<Str>(uri->value)) link.address = std::get<Str>(uri->value).bytes;
    const Entry* destination = kind == "GoTo" ? dict_get(action->entries, "D") : nullptr;
    const auto* array = destination ? std::get_if<Array>(&destination->value) : nullptr;
    const auto* page = array && !array->items.empty() ? std::get_if<Ref>(&array->items[0].value) : nullptr;
    if (const auto found = page ? pages.index_of.find(page->number) : pages.index_of.end();
        found != pages.index_of.end())
        link.to_page = found->second;
    return link;
}

std::optional<std::vector<PdfLink>> pdf_links(std::string_view pdf) {
    const auto file = open_pdf(pdf);
    const auto pages = file ? pdf_pages(*file) : std::nullopt;
    if (!pages) return std::nullopt;
    std::vector<PdfLink> links;
    for (std::size_t p = 0; p < pages->pages.size(); ++p) {
        const Entry* annots = dict_get(pages->pages[p].entries, "Annots");
        if (!annots) continue;
        std::optional<LoadedObject> loaded;
        const Object* value = &annots->value;
        if (const auto* ref = std::get_if<Ref>(value)) {
            loaded = load_object(*file, ref->number, ref->generation);
            value = loaded ? &loaded->parsed_item.value : nullptr;
        }
        const auto* array = value ? std::get_if<Array>(value) : nullptr;
        if (!array) continue;
        for (const Item& annotation : array->items) {
            if (auto link = link_of(*file, *pages, annotation.value)) {
                link->page = p;
                links.push_back(std::move(*link));
            }
        }
    }
    return links;
}

}  // namespace

std::optional<std::string> check_pdf_links(const model::Document& document, std::string_view pdf) {
    LinkTargets wanted;
    std::unordered_set<model::Id> stories;
    for (const model::Page& page : document.pages) add_item_links(document, *page.items, stories, wanted);
    // What a template shows is on the pages too, but may stand on none of them.
    LinkTargets allowed = wanted;
    for (const model::Master& master : document.masters) {
        add_item_links(document, *master.left.items, stories, allowed);
        add_item_links(document, *master.right.items, stories, allowed);
    }
    const auto links = pdf_links(pdf);
    if (!links) return "the PDF's pages cannot be read";
    LinkTargets found;
    for (const PdfLink& link : *links) {
        if (link.address) ++found.addresses[*link.address];
        if (link.to_page) ++found.pages[*link.to_page];
        if (link.address && !allowed.addresses.contains(*link.address))
            return fmt::format("page {} links to {}, where nothing of the document does", link.page + 1,
                               *link.address);
        if (link.to_page && !allowed.pages.contains(*link.to_page))
            return fmt::format("page {} links to page {}, where nothing of the document does", link.page + 1,
                               *link.to_page + 1);
        if (!link.address && !link.to_page)
            return fmt::format("a link on page {} leads nowhere", link.page + 1);
    }
    for (const auto& [address, count] : wanted.addresses) {
        const std::size_t held = found.addresses[address];
        if (held == 0) return fmt::format("the link to {} is missing", address);
        if (held < count) return fmt::format("the PDF holds {} links to {}, not {}", held, address, count);
    }
    for (const auto& [page, count] : wanted.pages) {
        const std::size_t held = found.pages[page];
        if (held == 0) return fmt::format("the link to page {} is missing", page + 1);
        if (held < count)
            return fmt::format("the PDF holds {} links to page {}, not {}", held, page + 1, count);
    }
    return std::nullopt;
}

}  // namespace pdf_engine
