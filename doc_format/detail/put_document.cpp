#include <array>
#include <cmath>

#include "doc_format/detail/put.hpp"
#include "doc_format/variant_names.hpp"

namespace doc_format::detail {
namespace {

constexpr std::array<std::string_view, 12> document_keys = {
    "setup",  "info",     "masters",  "pages",  "layers",    "stories",
    "styles", "swatches", "sections", "assets", "variables", "next_id",
};
constexpr std::array<std::string_view, 10> setup_keys = {
    "width",  "height", "facing", "margins",       "columns",
    "gutter", "bleed",  "slug",   "baseline_grid", "primary_text_frame",
};
constexpr std::array<std::string_view, 3> info_keys = {"title", "author", "language"};
constexpr std::array<std::string_view, 6> master_keys = {"id", "name", "prefix", "based_on", "left", "right"};
constexpr std::array<std::string_view, 5> page_keys = {"master", "items", "guides", "hidden_master_items",
                                                       "size"};
constexpr std::array<std::string_view, 6> layer_keys = {"id",      "name",   "color",
                                                        "visible", "locked", "printable"};

constexpr double page_width_replacement = 595.276;
constexpr double page_height_replacement = 841.89;

template <typename Out>
void number(Out& out, std::string_view name, double value, double replacement) {
    out.key(name);
    out.number(finite_or(value, replacement));
}

template <typename Out>
void optional_id(Out& out, const std::optional<model::Id>& id) {
    if (id)
        out.integer(*id);
    else
        out.null();
}

template <typename Out>
void setup(Out& out, const model::Setup& s) {
    out.begin_object();
    number(out, "width", s.width, page_width_replacement);
    number(out, "height", s.height, page_height_replacement);
    out.key("facing");
    out.boolean(s.facing);
    out.key("margins");
    out.begin_object();
    number(out, "top", s.margins.top, 0.0);
    number(out, "bottom", s.margins.bottom, 0.0);
    number(out, "inside", s.margins.inside, 0.0);
    number(out, "outside", s.margins.outside, 0.0);
    out.end_object();
    out.key("columns");
    out.integer(s.columns);
    number(out, "gutter", s.gutter, 0.0);
    out.key("bleed");
    put_insets(out, s.bleed);
    out.key("slug");
    put_insets(out, s.slug);
    out.key("baseline_grid");
    out.begin_object();
    number(out, "start", s.baseline_grid.start, 36.0);
    number(out, "increment", s.baseline_grid.increment, 12.0);
    out.key("visible");
    out.boolean(s.baseline_grid.visible);
    out.end_object();
    out.key("primary_text_frame");
    out.boolean(s.primary_text_frame);
    put_extra(out, s.extra, setup_keys);
    out.end_object();
}

// A guide whose position is not finite is left out, as reading drops it.
template <typename Out>
void guides(Out& out, const std::vector<model::Guide>& list) {
    out.begin_array();
    for (const model::Guide& guide : list) {
        if (!std::isfinite(guide.at)) continue;
        out.begin_object();
        out.key("at");
        out.number(guide.at);
        out.key("vertical");
        out.boolean(guide.vertical);
        out.end_object();
    }
    out.end_array();
}

template <typename Out>
void master_page(Out& out, const model::MasterPage& side) {
    out.begin_object();
    out.key("items");
    put_items(out, *side.items);
    out.key("guides");
    guides(out, side.guides);
    out.end_object();
}

template <typename Out>
void master(Out& out, const model::Master& m) {
    out.begin_object();
    out.key("id");
    out.integer(m.id);
    out.key("name");
    out.text(m.name);
    out.key("prefix");
    out.text(m.prefix);
    out.key("based_on");
    optional_id(out, m.based_on);
    out.key("left");
    master_page(out, m.left);
    out.key("right");
    master_page(out, m.right);
    put_extra(out, m.extra, master_keys);
    out.end_object();
}

template <typename Out>
void page(Out& out, const model::Page& p) {
    out.begin_object();
    out.key("master");
    optional_id(out, p.master);
    out.key("items");
    put_items(out, *p.items);
    out.key("guides");
    guides(out, p.guides);
    out.key("hidden_master_items");
    out.begin_array();
    for (model::Id id : p.hidden_master_items) out.integer(id);
    out.end_array();
    out.key("size");
    if (p.size) {
        out.begin_object();
        number(out, "width", p.size->width, page_width_replacement);
        number(out, "height", p.size->height, page_height_replacement);
        out.end_object();
    } else {
        out.null();
    }
    put_extra(out, p.extra, page_keys);
    out.end_object();
}

template <typename Out>
void layer(Out& out, const model::Layer& l) {
    out.begin_object();
    out.key("id");
    out.integer(l.id);
    out.key("name");
    out.text(l.name);
    out.key("color");
    out.text(l.color);
    out.key("visible");
    out.boolean(l.visible);
    out.key("locked");
    out.boolean(l.locked);
    out.key("printable");
    out.boolean(l.printable);
    put_extra(out, l.extra, layer_keys);
    out.end_object();
}

template <typename Out>
void section(Out& out, const model::Section& s) {
    out.begin_object();
    out.key("start");
    out.integer(s.start);
    out.key("first_number");
    out.integer(s.first_number);
    out.key("style");
    out.text(names::of(names::number_style, s.style));
    out.key("prefix");
    out.text(s.prefix);
    out.key("marker");
    out.text(s.marker);
    out.end_object();
}

template <typename Out>
void named_field(Out& out, std::string_view variant, std::string_view field, std::string_view value) {
    out.begin_object();
    out.key(variant);
    out.begin_object();
    out.key(field);
    out.text(value);
    out.end_object();
    out.end_object();
}

template <typename Out>
void variable_kind(Out& out, const model::TextVariableKind& kind) {
    if (std::holds_alternative<model::TitleVariable>(kind)) {
        out.text("Title");
    } else if (std::holds_alternative<model::AuthorVariable>(kind)) {
        out.text("Author");
    } else if (std::holds_alternative<model::FileNameVariable>(kind)) {
        out.text("FileName");
    } else if (const auto* date = std::get_if<model::DateVariable>(&kind)) {
        named_field(out, "Date", "format", date->format);
    } else if (const auto* header = std::get_if<model::RunningHeader>(&kind)) {
        named_field(out, "RunningHeader", "style", header->style);
    } else if (std::holds_alternative<model::SectionMarker>(kind)) {
        out.text("SectionMarker");
    } else {
        named_field(out, "Custom", "text", std::get<model::CustomVariable>(kind).text);
    }
}

template <typename Out>
void asset(Out& out, const model::PictureAsset& a) {
    out.begin_object();
    out.key("id");
    out.integer(a.id);
    out.key("name");
    out.text(a.name);
    out.key("width");
    out.integer(a.width);
    out.key("height");
    out.integer(a.height);
    out.key("source");
    if (a.source)
        out.text(*a.source);
    else
        out.null();
    out.end_object();
}

}  // namespace

template <typename Out>
void put_document(Out& out, const model::Document& d) {
    out.begin_object();
    out.key("setup");
    setup(out, d.setup);

    out.key("info");
    out.begin_object();
    out.key("title");
    out.text(d.info.title);
    out.key("author");
    out.text(d.info.author);
    out.key("language");
    out.text(d.info.language);
    put_extra(out, d.info.extra, info_keys);
    out.end_object();

    out.key("masters");
    out.begin_array();
    for (const model::Master& m : d.masters) master(out, m);
    out.end_array();

    out.key("pages");
    out.begin_array();
    for (const model::Page& p : d.pages) page(out, p);
    out.end_array();

    out.key("layers");
    out.begin_array();
    for (const model::Layer& l : d.layers) layer(out, l);
    out.end_array();

    out.key("stories");
    out.begin_array();
    for (const auto& story : d.stories) put_story(out, *story);
    out.end_array();

    out.key("styles");
    put_styles(out, d.styles);
    out.key("swatches");
    put_swatch_book(out, d.swatches);

    out.key("sections");
    out.begin_array();
    for (const model::Section& s : d.sections) section(out, s);
    out.end_array();

    out.key("assets");
    out.begin_array();
    for (const model::PictureAsset& a : d.assets) asset(out, a);
    out.end_array();

    out.key("variables");
    out.begin_array();
    for (const model::TextVariable& v : d.variables) {
        out.begin_object();
        out.key("name");
        out.text(v.name);
        out.key("kind");
        variable_kind(out, v.kind);
        out.end_object();
    }
    out.end_array();

    out.key("next_id");
    out.integer(d.next_id);
    put_extra(out, d.extra, document_keys);
    out.end_object();
}

DOC_FORMAT_INSTANTIATE(put_document, const model::Document&);

}  // namespace doc_format::detail
