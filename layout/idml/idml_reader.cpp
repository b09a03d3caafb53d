#include "layout/idml/idml_reader.hpp"

#include <algorithm>

#include "base/try.hpp"
#include "layout/idml/idml_attributes.hpp"
#include "layout/idml/idml_layers.hpp"
#include "layout/idml/idml_links.hpp"
#include "layout/idml/idml_metadata.hpp"
#include "layout/idml/idml_package.hpp"
#include "layout/idml/idml_page_items.hpp"
#include "layout/idml/idml_resources.hpp"
#include "layout/idml/idml_sections.hpp"
#include "layout/idml/idml_spreads.hpp"
#include "layout/idml/idml_stories.hpp"
#include "layout/idml/idml_write_format.hpp"
#include "layout/idml/idml_xml.hpp"
#include "layout/model/default_document.hpp"
#include "layout/model/item_lookup.hpp"

namespace layout::idml {

using namespace layout::model;

namespace {

constexpr std::size_t kMaxPathLength = 500;

std::vector<std::string> designmap_part_paths(pugi::xml_node designmap_root, std::string_view kind) {
    std::vector<std::string> paths;
    for (pugi::xml_node child : designmap_root.children()) {
        if (!is_element_named(child, kind)) continue;
        if (auto src = idml_attribute(child, "src")) paths.push_back(cut_chars(*src, kMaxPathLength));
    }
    return paths;
}

// The default document cut down to what an import starts from; the state learns its style ids and swatches.
Document starting_document(IdmlReadState& state) {
    Document document = default_styles(Setup{});
    auto& sheet = document.styles.sheet;
    for (const ParagraphStyle& style : sheet.paragraph_styles)
        state.own_style_ids.emplace(idml_style_ref("ParagraphStyle", style.id), style.id);
    for (const CharacterStyle& style : sheet.character_styles)
        state.own_style_ids.emplace(idml_style_ref("CharacterStyle", style.id), style.id);
    for (const TableStyle& style : document.styles.tables)
        state.own_style_ids.emplace(idml_style_ref("TableStyle", style.id), style.id);
    for (const Swatch& swatch : document.swatches.swatches)
        state.standard_swatches.emplace(swatch.name, swatch.id);
    document.masters.clear();
    document.pages.clear();
    sheet.paragraph_styles.erase_if(
        [](const ParagraphStyle& style) { return !(style.id == "basic" || style.id.starts_with("toc")); });
    sheet.character_styles.clear();
    document.styles.paragraph_extras.erase_if(
        [](const ParaExtras& extras) { return !extras.id.starts_with("toc"); });
    return document;
}

// Reads each listed part of a kind and hands its tree over; a missing part is skipped.
template <typename Read>
std::expected<void, IdmlError> for_each_part(IdmlPackage& package, const std::vector<std::string>& paths,
                                             Read&& read) {
    for (const std::string& path : paths) {
        BASE_TRY_INTO(text, package.read_part(path));
        if (!*text) continue;
        BASE_TRY_INTO(tree, parse_idml_xml(**text));
        if (auto done = read(*tree); !done) return done;
    }
    return {};
}

}  // namespace

std::expected<Document, IdmlError> read_idml(std::vector<std::byte> bytes) {
    BASE_TRY_INTO(package, IdmlPackage::open(std::move(bytes)));
    BASE_TRY_INTO(designmap_text, package->read_part("designmap.xml"));
    if (!*designmap_text) return std::unexpected(IdmlError::NotIdml);
    BASE_TRY_INTO(designmap, parse_idml_xml(**designmap_text));
    const pugi::xml_node root = designmap->root_element();

    IdmlReadState state;
    state.document = starting_document(state);
    state.layer_ids = read_idml_layers(root, state.document);
    state.default_layer = state.document.layers.empty() ? 0 : state.document.layers.front().id;
    state.hidden_conditions = read_idml_hidden_conditions(root);

    auto simple = [&](void (*read)(IdmlReadState&, pugi::xml_node)) {
        return [&state, read](const IdmlXml& tree) -> std::expected<void, IdmlError> {
            read(state, tree.document->root());
            return {};
        };
    };
    BASE_TRY(
        for_each_part(*package, designmap_part_paths(root, "Preferences"), simple(read_idml_preferences)));
    BASE_TRY(for_each_part(*package, designmap_part_paths(root, "Graphic"), simple(read_idml_colours)));
    BASE_TRY(for_each_part(*package, designmap_part_paths(root, "Styles"), simple(read_idml_styles)));

    // Every page item of the package is counted before any is built, so a package of too many is refused
    // at the cost of one part tree.
    const std::vector<std::string> master_paths = designmap_part_paths(root, "MasterSpread");
    const std::vector<std::string> spread_paths = designmap_part_paths(root, "Spread");
    std::uint64_t items = 0;
    auto count_items = [&](const IdmlXml& tree) -> std::expected<void, IdmlError> {
        items += count_idml_spread_items(tree.document->root());
        if (items > kMaxItems) return std::unexpected(IdmlError::TooLarge);
        return {};
    };
    const IdmlPackage::Totals before_count = package->totals();
    for (const auto* paths : {&master_paths, &spread_paths}) {
        BASE_TRY(for_each_part(*package, *paths, count_items));
    }
    package->restore(before_count);

    std::vector<std::pair<std::string, std::string>> based_on;
    auto read_master = [&](const IdmlXml& tree) -> std::expected<void, IdmlError> {
        const pugi::xml_node spread = find_idml_element(tree.document->root(), {"MasterSpread"});
        if (!spread) return {};
        TemplateInfo info;
        info.self = cut_chars(element_self(spread).value_or(""), kIdLength);
        info.name = idml_attribute(spread, "Name").value_or("Template");
        info.prefix = idml_attribute(spread, "NamePrefix").value_or("A");
        if (auto base = idml_property(spread, "BasedOn"); base && *base != "n") {
            based_on.emplace_back(info.self, cut_chars(*base, kIdLength));
        }
        return read_idml_spread(state, tree.document->root(), info);
    };
    BASE_TRY(for_each_part(*package, master_paths, read_master));
    for (const auto& [self, base] : based_on) {
        const auto a = state.template_ids.find(self);
        const auto b = state.template_ids.find(base);
        if (a == state.template_ids.end() || b == state.template_ids.end() || a->second == b->second)
            continue;
        const auto master = std::find_if(state.document.masters.begin(), state.document.masters.end(),
                                         [&](const Master& m) { return m.id == a->second; });
        if (master != state.document.masters.end()) master->based_on = b->second;
    }

    auto read_spread = [&](const IdmlXml& tree) {
        return read_idml_spread(state, tree.document->root(), std::nullopt);
    };
    BASE_TRY(for_each_part(*package, spread_paths, read_spread));

    state.hyperlinks = read_idml_hyperlinks(root, state.page_ids);
    for (const auto& [self, link] : read_idml_item_links(root, state.hyperlinks)) {
        const auto id = state.item_ids.find(self);
        if (id == state.item_ids.end()) continue;
        if (Item* item = find_layout_item_mut(state.document, id->second)) item->link = link;
    }
    state.document.sections = read_idml_sections(root, state.page_ids);
    // A packet that cannot be read leaves the document untitled, as a file without one does.
    if (const auto metadata = package->read_part(kIdmlMetadataPart); metadata && *metadata) {
        if (const auto tree = parse_idml_xml(**metadata))
            read_idml_metadata(tree->document->root(), state.document.info);
    }
    StoryParts parts;
    auto read_story_part = [&](const IdmlXml& tree) -> std::expected<void, IdmlError> {
        const pugi::xml_node story = find_idml_element(tree.document->root(), {"Story"});
        std::string key = story ? cut_chars(element_self(story).value_or(""), kIdLength) : std::string();
        parts[std::move(key)] = read_idml_story(state, tree.document->root());
        return {};
    };
    BASE_TRY(for_each_part(*package, designmap_part_paths(root, "Story"), read_story_part));
    assemble_idml_stories(state, std::move(parts));

    Document& document = state.document;
    if (document.pages.empty()) {
        Page page;
        if (!document.masters.empty()) page.master = document.masters.front().id;
        document.pages.push_back(std::move(page));
    }
    if (document.masters.empty()) {
        Master master;
        master.id = take_id(document);
        master.name = "A-Template";
        master.prefix = "A";
        document.masters.push_back(std::move(master));
    }
    std::uint64_t highest = 0;
    for (const auto& story : document.stories) highest = std::max(highest, story->id);
    document.next_id = std::max(document.next_id, highest + 1);
    return std::move(state.document);
}

}  // namespace layout::idml
