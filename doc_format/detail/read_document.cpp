#include "doc_format/read_document.hpp"
#include "base/try.hpp"
#include "doc_format/detail/read.hpp"

namespace doc_format::detail {

namespace json = base::json;

namespace {

constexpr std::array<std::string_view, 10> setup_keys = {
    "width",  "height", "facing", "margins",       "columns",
    "gutter", "bleed",  "slug",   "baseline_grid", "primary_text_frame"};
constexpr Schema setup_schema{"Setup", setup_keys, first_n(8), first_n(8), true};
constexpr std::array<std::string_view, 4> margins_keys = {"top", "bottom", "inside", "outside"};
constexpr Schema margins_schema{"Margins", margins_keys, first_n(4), first_n(4)};
constexpr std::array<std::string_view, 3> grid_keys = {"start", "increment", "visible"};
constexpr Schema grid_schema{"BaselineGrid", grid_keys, first_n(3), first_n(3)};
constexpr std::array<std::string_view, 3> info_keys = {"title", "author", "language"};
constexpr Schema info_schema{"FileInfo", info_keys, first_n(3), first_n(3), true};
constexpr std::array<std::string_view, 6> master_keys = {"id", "name", "prefix", "based_on", "left", "right"};
constexpr Schema master_schema{"Master", master_keys, bits({0, 1, 2, 4, 5}), bits({0, 1, 2, 4, 5}), true};
constexpr std::array<std::string_view, 2> side_keys = {"items", "guides"};
constexpr Schema side_schema{"MasterPage", side_keys, bits({0}), bits({0})};
constexpr std::array<std::string_view, 5> page_keys = {"master", "items", "guides", "hidden_master_items",
                                                       "size"};
constexpr std::array<std::string_view, 2> size_keys = {"width", "height"};
constexpr Schema size_schema{"PageSize", size_keys, first_n(2), first_n(2)};
constexpr std::array<std::string_view, 2> guide_keys = {"at", "vertical"};
constexpr Schema guide_schema{"Guide", guide_keys, first_n(2), first_n(2)};
constexpr std::array<std::string_view, 6> layer_keys = {"id",      "name",   "color",
                                                        "visible", "locked", "printable"};
constexpr Schema layer_schema{"Layer", layer_keys, first_n(5), first_n(5), true};
constexpr std::array<std::string_view, 5> section_keys = {"start", "first_number", "style", "prefix",
                                                          "marker"};
constexpr Schema section_schema{"Section", section_keys, first_n(3), first_n(3)};
constexpr std::array<std::string_view, 2> variable_keys = {"name", "kind"};
constexpr Schema variable_schema{"TextVariable", variable_keys, first_n(2), first_n(2)};
constexpr std::array<std::string_view, 7> variable_kind_names = {
    "Title", "Author", "FileName", "Date", "RunningHeader", "SectionMarker", "Custom"};
constexpr std::array<std::string_view, 5> asset_keys = {"id", "name", "width", "height", "source"};
constexpr Schema asset_schema{"Asset", asset_keys, first_n(4), first_n(4)};
constexpr std::array<std::string_view, 12> document_keys = {
    "setup",  "info",     "masters",  "pages",  "layers",    "stories",
    "styles", "swatches", "sections", "assets", "variables", "next_id",
};
constexpr Schema document_schema{"Document", document_keys, bits({0, 2, 3, 4, 5, 6, 7, 11}),
                                 bits({0, 2, 3, 4, 5, 6, 7, 11}), true};

Ok read_guides(const Value& value, std::vector<model::Guide>& out) {
    return read_list(value, out, [](const Value& g) -> Read<model::Guide> {
        model::Guide guide;
        BASE_TRY(read_record(g, guide_schema, [&](std::size_t i, const Value& v) -> Ok {
            return i == 0 ? put(json::read_f64(v), guide.at) : put(json::read_bool(v), guide.vertical);
        }));
        return guide;
    });
}

Ok read_item_list(const Value& value, model::ItemList& out) {
    std::vector<model::Item> items;
    BASE_TRY(read_items(value, items));
    out = model::ItemList(std::move(items));
    return {};
}

Read<model::Setup> read_setup(const Value& value) {
    if (!value.is_object()) return std::unexpected(ReadError::invalid_type(value, "struct Setup"));
    model::Setup s;
    s.baseline_grid = model::BaselineGrid{};
    s.primary_text_frame = false;
    BASE_TRY(read_record(
        value, setup_schema,
        [&](std::size_t i, const Value& v) -> Ok {
            switch (i) {
                case 0:
                    return put(json::read_f64(v), s.width);
                case 1:
                    return put(json::read_f64(v), s.height);
                case 2:
                    return put(json::read_bool(v), s.facing);
                case 3:
                    return read_record(v, margins_schema, [&](std::size_t k, const Value& n) -> Ok {
                        double* fields[] = {&s.margins.top, &s.margins.bottom, &s.margins.inside,
                                            &s.margins.outside};
                        return put(json::read_f64(n), *fields[k]);
                    });
                case 4:
                    return put(json::read_u16(v), s.columns);
                case 5:
                    return put(json::read_f64(v), s.gutter);
                case 6:
                    return put(read_insets(v), s.bleed);
                case 7:
                    return put(read_insets(v), s.slug);
                case 8:
                    return read_record(v, grid_schema, [&](std::size_t k, const Value& n) -> Ok {
                        if (k == 2) return put(json::read_bool(n), s.baseline_grid.visible);
                        return put(json::read_f64(n),
                                   k == 0 ? s.baseline_grid.start : s.baseline_grid.increment);
                    });
                default:
                    return put(json::read_bool(v), s.primary_text_frame);
            }
        },
        &s.extra));
    return s;
}

Read<model::FileInfo> read_info(const Value& value) {
    if (!value.is_object()) return std::unexpected(ReadError::invalid_type(value, "struct FileInfo"));
    model::FileInfo info;
    BASE_TRY(read_record(
        value, info_schema,
        [&](std::size_t i, const Value& v) -> Ok {
            return put(read_text(v), i == 0 ? info.title : i == 1 ? info.author : info.language);
        },
        &info.extra));
    return info;
}

Read<model::MasterPage> read_side(const Value& value) {
    model::MasterPage side;
    BASE_TRY(read_record(value, side_schema, [&](std::size_t i, const Value& v) -> Ok {
        return i == 0 ? read_item_list(v, side.items) : read_guides(v, side.guides);
    }));
    return side;
}

Read<model::Master> read_master(const Value& value) {
    if (!value.is_object()) return std::unexpected(ReadError::invalid_type(value, "struct Master"));
    model::Master m;
    BASE_TRY(read_record(
        value, master_schema,
        [&](std::size_t i, const Value& v) -> Ok {
            switch (i) {
                case 0:
                    return put(json::read_u64(v), m.id);
                case 1:
                    return put(read_text(v), m.name);
                case 2:
                    return put(read_text(v), m.prefix);
                case 3:
                    return read_optional(v, m.based_on, [](const Value& n) { return json::read_u64(n); });
                case 4:
                    return put(read_side(v), m.left);
                default:
                    return put(read_side(v), m.right);
            }
        },
        &m.extra));
    return m;
}

}  // namespace

const Schema page_schema{"Page", page_keys, bits({1}), bits({1}), true};

Ok read_page_field(std::size_t i, const Value& v, model::Page& p) {
    switch (i) {
        case 0:
            return read_optional(v, p.master, [](const Value& n) { return json::read_u64(n); });
        case 1:
            return read_item_list(v, p.items);
        case 2:
            return read_guides(v, p.guides);
        case 3: {
            std::vector<model::Id> ids;
            BASE_TRY(read_list(v, ids, [](const Value& n) { return json::read_u64(n); }));
            p.hidden_master_items = model::IdSet{};
            for (model::Id id : ids) p.hidden_master_items.insert(id);
            return {};
        }
        default:
            return read_optional(v, p.size, [](const Value& s) -> Read<model::PageSize> {
                model::PageSize size;
                BASE_TRY(read_record(s, size_schema, [&](std::size_t k, const Value& n) -> Ok {
                    return put(json::read_f64(n), k == 0 ? size.width : size.height);
                }));
                return size;
            });
    }
}

Ok read_page_into(const Value& value, model::Page& page) {
    if (!value.is_object()) return std::unexpected(ReadError::invalid_type(value, "struct Page"));
    return read_record(
        value, page_schema, [&](std::size_t i, const Value& v) { return read_page_field(i, v, page); },
        &page.extra);
}

Read<model::Page> read_page(const Value& value) {
    model::Page p;
    BASE_TRY(read_page_into(value, p));
    return p;
}

namespace {

Read<model::Layer> read_layer(const Value& value) {
    if (!value.is_object()) return std::unexpected(ReadError::invalid_type(value, "struct Layer"));
    model::Layer l;
    l.printable = true;
    BASE_TRY(read_record(
        value, layer_schema,
        [&](std::size_t i, const Value& v) -> Ok {
            switch (i) {
                case 0:
                    return put(json::read_u64(v), l.id);
                case 1:
                    return put(read_text(v), l.name);
                case 2:
                    return put(read_text(v), l.color);
                case 3:
                    return put(json::read_bool(v), l.visible);
                case 4:
                    return put(json::read_bool(v), l.locked);
                default:
                    return put(json::read_bool(v), l.printable);
            }
        },
        &l.extra));
    return l;
}

Read<model::Section> read_section(const Value& value) {
    model::Section s;
    BASE_TRY(read_record(value, section_schema, [&](std::size_t i, const Value& v) -> Ok {
        switch (i) {
            case 0:
                return put(json::read_usize(v), s.start);
            case 1:
                return put(json::read_u32(v), s.first_number);
            case 2:
                return put(read_numbering_style(v), s.style);
            case 3:
                return put(read_text(v), s.prefix);
            default:
                return put(read_text(v), s.marker);
        }
    }));
    return s;
}

// The one required string key of a variable kind's data.
Read<std::string> variant_text(const Value& data, std::string_view key) {
    const std::array<std::string_view, 1> keys = {key};
    const Schema schema{"", keys, 1, 1};
    std::string text;
    BASE_TRY(read_record(data, schema,
                         [&](std::size_t, const Value& v) -> Ok { return put(read_text(v), text); }));
    return text;
}

Read<model::TextVariableKind> read_variable_kind(const Value& value) {
    BASE_TRY_INTO(variant, json::read_variant(value, variable_kind_names));
    switch (variant->index) {
        case 0:
            BASE_TRY(expect_unit(*variant));
            return model::TextVariableKind{model::TitleVariable{}};
        case 1:
            BASE_TRY(expect_unit(*variant));
            return model::TextVariableKind{model::AuthorVariable{}};
        case 2:
            BASE_TRY(expect_unit(*variant));
            return model::TextVariableKind{model::FileNameVariable{}};
        case 5:
            BASE_TRY(expect_unit(*variant));
            return model::TextVariableKind{model::SectionMarker{}};
        default:
            break;
    }
    BASE_TRY_INTO(data, struct_variant_data(*variant));
    const std::string_view key = variant->index == 3 ? "format" : variant->index == 4 ? "style" : "text";
    BASE_TRY_INTO(text, variant_text(**data, key));
    if (variant->index == 3) return model::TextVariableKind{model::DateVariable{std::move(*text)}};
    if (variant->index == 4) return model::TextVariableKind{model::RunningHeader{std::move(*text)}};
    return model::TextVariableKind{model::CustomVariable{std::move(*text)}};
}

Read<model::PictureAsset> read_asset(const Value& value) {
    model::PictureAsset a;
    BASE_TRY(read_record(value, asset_schema, [&](std::size_t i, const Value& v) -> Ok {
        switch (i) {
            case 0:
                return put(json::read_u64(v), a.id);
            case 1:
                return put(read_text(v), a.name);
            case 2:
                return put(json::read_u32(v), a.width);
            case 3:
                return put(json::read_u32(v), a.height);
            default:
                return read_optional(v, a.source, read_text);
        }
    }));
    return a;
}

}  // namespace

Read<model::Document> read_document(const Value& value) {
    if (!value.is_object()) return std::unexpected(ReadError::invalid_type(value, "struct Document"));
    model::Document d;
    d.info = model::FileInfo{};
    BASE_TRY(read_record(
        value, document_schema,
        [&](std::size_t i, const Value& v) -> Ok {
            switch (i) {
                case 0:
                    return put(read_setup(v), d.setup);
                case 1:
                    return put(read_info(v), d.info);
                case 2:
                    return read_list(v, d.masters, read_master);
                case 3:
                    return read_list(v, d.pages, read_page);
                case 4:
                    return read_list(v, d.layers, read_layer);
                case 5:
                    return read_list(v, d.stories, [](const Value& s) -> Read<base::Cow<model::Story>> {
                        BASE_TRY_INTO(story, read_story(s));
                        return base::Cow<model::Story>(std::move(*story));
                    });
                case 6:
                    return put(read_styles(v), d.styles);
                case 7:
                    return put(read_swatch_book(v), d.swatches);
                case 8:
                    return read_list(v, d.sections, read_section);
                case 9:
                    return read_list(v, d.assets, read_asset);
                case 10:
                    return read_list(v, d.variables, [](const Value& t) -> Read<model::TextVariable> {
                        model::TextVariable var;
                        BASE_TRY(read_record(t, variable_schema, [&](std::size_t k, const Value& f) -> Ok {
                            return k == 0 ? put(read_text(f), var.name)
                                          : put(read_variable_kind(f), var.kind);
                        }));
                        return var;
                    });
                default:
                    return put(json::read_u64(v), d.next_id);
            }
        },
        &d.extra));
    return d;
}

}  // namespace doc_format::detail

namespace doc_format {

std::expected<layout::model::Document, std::string> document_from_json_value(const base::json::Value& value) {
    auto read = detail::read_document(value);
    if (!read) return std::unexpected(std::move(read.error().message));
    return std::move(*read);
}

}  // namespace doc_format
