#include "base/try.hpp"
#include "doc_format/detail/read.hpp"
#include "doc_format/variant_names.hpp"

namespace doc_format::detail {

namespace json = base::json;

namespace {

constexpr std::array<std::string_view, 2> color_ref_names = {"Swatch", "Color"};
constexpr std::array<std::string_view, 3> paint_names = {"None", "Solid", "Gradient"};
constexpr std::array<std::string_view, 3> spot_keys = {"name", "tint", "alternate"};
constexpr Schema spot_schema{"Spot", spot_keys, first_n(3), first_n(3)};
constexpr std::array<std::string_view, 2> solid_keys = {"color", "tint"};
constexpr Schema solid_schema{"Solid", solid_keys, first_n(2), first_n(2)};
constexpr std::array<std::string_view, 3> gradient_keys = {"kind", "angle", "stops"};
constexpr Schema gradient_schema{"Gradient", gradient_keys, first_n(3), first_n(3)};
constexpr std::array<std::string_view, 2> stop_keys = {"at", "color"};
constexpr Schema stop_schema{"GradientStop", stop_keys, first_n(2), first_n(2)};
constexpr std::array<std::string_view, 5> swatch_keys = {"id", "name", "color", "global", "locked"};
constexpr Schema swatch_schema{"Swatch", swatch_keys, first_n(3), first_n(3)};
constexpr std::array<std::string_view, 2> group_keys = {"name", "swatches"};
constexpr Schema group_schema{"SwatchGroup", group_keys, first_n(2), first_n(2)};
constexpr std::array<std::string_view, 3> book_keys = {"swatches", "groups", "next_id"};
constexpr Schema book_schema{"SwatchBook", book_keys, first_n(2), first_n(2)};

// The variant's component keys in declaration order.
constexpr std::array<std::array<std::string_view, 4>, 4> component_keys = {{
    {"r", "g", "b", ""},
    {"c", "m", "y", "k"},
    {"l", "a", "b", ""},
    {"v", "", "", ""},
}};
constexpr std::array<std::size_t, 4> component_count = {3, 4, 3, 1};

ReadFailure no_match() {
    return ReadFailure(std::string("data did not match any variant of untagged enum Color"));
}

std::optional<std::size_t> process_tag(const Value& tag) {
    if (tag.is_string()) {
        for (std::size_t i = 0; i < names::process_model.size(); ++i)
            if (names::process_model[i] == tag.as_string()) return i;
        return std::nullopt;
    }
    if (tag.is_u64() && tag.as_u64() < 4) return static_cast<std::size_t>(tag.as_u64());
    return std::nullopt;
}

model::Process make_process(std::size_t tag, const std::array<float, 4>& c) {
    switch (tag) {
        case 0:
            return model::Rgb{c[0], c[1], c[2]};
        case 1:
            return model::Cmyk{c[0], c[1], c[2], c[3]};
        case 2:
            return model::Lab{c[0], c[1], c[2]};
        default:
            return model::Gray{c[0]};
    }
}

// A component beyond the float range takes 0, as the writer would write it.
std::optional<float> component(const Value& value) {
    auto read = json::read_f32(value);
    if (!read) return std::nullopt;
    return std::isfinite(*read) ? *read : 0.0f;
}

std::optional<model::Process> try_process(const Value& value) {
    std::optional<std::size_t> tag;
    std::array<float, 4> c{};
    if (value.is_object()) {
        const Value* tag_value = value.find("model");
        if (!tag_value || !(tag = process_tag(*tag_value))) return std::nullopt;
        std::uint32_t seen = 0;
        for (const auto& member : value.members()) {
            if (member.key() == "model") continue;
            for (std::size_t i = 0; i < component_count[*tag]; ++i) {
                if (component_keys[*tag][i] != member.key()) continue;
                auto v = component(member.value);
                if (!v) return std::nullopt;
                c[i] = *v;
                seen |= 1u << i;
            }
        }
        if (seen != first_n(static_cast<int>(component_count[*tag]))) return std::nullopt;
        return make_process(*tag, c);
    }
    if (value.is_array()) {
        const auto items = value.items();
        if (items.empty() || !(tag = process_tag(items[0]))) return std::nullopt;
        if (items.size() != component_count[*tag] + 1) return std::nullopt;
        for (std::size_t i = 0; i < component_count[*tag]; ++i) {
            auto v = component(items[i + 1]);
            if (!v) return std::nullopt;
            c[i] = *v;
        }
        return make_process(*tag, c);
    }
    return std::nullopt;
}

std::optional<model::Spot> try_spot(const Value& value) {
    model::Spot spot;
    bool process_ok = true;
    auto read = read_record(value, spot_schema, [&](std::size_t i, const Value& v) -> Ok {
        if (i == 0) return put(read_text(v), spot.name);
        if (i == 1) return put(read_f32_or(v, 0.0f), spot.tint);
        auto process = try_process(v);
        if (!process) {
            process_ok = false;
            return std::unexpected(no_match());
        }
        spot.alternate = *process;
        return {};
    });
    if (!read || !process_ok) return std::nullopt;
    return spot;
}

Ok read_swatches(const Value& value, std::vector<model::Swatch>& out) {
    return read_list(value, out, [](const Value& item) -> Read<model::Swatch> {
        model::Swatch swatch;
        BASE_TRY(read_record(item, swatch_schema, [&](std::size_t i, const Value& v) -> Ok {
            switch (i) {
                case 0:
                    return put(json::read_u64(v), swatch.id);
                case 1:
                    return put(read_text(v), swatch.name);
                case 2:
                    return put(read_color(v), swatch.color);
                case 3:
                    return put(json::read_bool(v), swatch.global);
                default:
                    return put(json::read_bool(v), swatch.locked);
            }
        }));
        return swatch;
    });
}

}  // namespace

Read<model::Process> read_process_color(const Value& value) {
    auto process = try_process(value);
    if (!process) return std::unexpected(no_match());
    return *process;
}

Read<model::Color> read_color(const Value& value) {
    if (auto process = try_process(value)) return model::Color{*process};
    if (auto spot = try_spot(value)) return model::Color{std::move(*spot)};
    return std::unexpected(no_match());
}

Read<model::ColorRef> read_color_ref(const Value& value) {
    BASE_TRY_INTO(variant, json::read_variant(value, color_ref_names));
    BASE_TRY_INTO(data, expect_data(*variant, "newtype variant"));
    if (variant->index == 0) {
        BASE_TRY_INTO(id, json::read_u64(**data));
        return model::ColorRef{model::SwatchRef{*id}};
    }
    BASE_TRY_INTO(color, read_color(**data));
    return model::ColorRef{std::move(*color)};
}

Read<model::Paint> read_paint(const Value& value) {
    BASE_TRY_INTO(variant, json::read_variant(value, paint_names));
    if (variant->index == 0) {
        BASE_TRY(expect_unit(*variant));
        return model::Paint{model::NoPaint{}};
    }
    BASE_TRY_INTO(data, struct_variant_data(*variant));
    if (variant->index == 1) {
        model::Solid solid;
        BASE_TRY(read_record(**data, solid_schema, [&](std::size_t i, const Value& v) -> Ok {
            return i == 0 ? put(read_color_ref(v), solid.color) : put(read_f32_or(v, 1.0f), solid.tint);
        }));
        return model::Paint{std::move(solid)};
    }
    model::Gradient gradient;
    BASE_TRY(read_record(**data, gradient_schema, [&](std::size_t i, const Value& v) -> Ok {
        if (i == 0) return put(read_unit_enum<model::GradientKind>(v, names::gradient_kind), gradient.kind);
        if (i == 1) return put(read_f32_or(v, 0.0f), gradient.angle);
        return read_list(v, gradient.stops, [](const Value& item) -> Read<model::GradientStop> {
            model::GradientStop stop;
            BASE_TRY(read_record(item, stop_schema, [&](std::size_t k, const Value& s) -> Ok {
                return k == 0 ? put(read_f32_or(s, 0.0f), stop.at) : put(read_color_ref(s), stop.color);
            }));
            return stop;
        });
    }));
    return model::Paint{std::move(gradient)};
}

Read<model::SwatchBook> read_swatch_book(const Value& value) {
    model::SwatchBook book;
    BASE_TRY(read_record(value, book_schema, [&](std::size_t i, const Value& v) -> Ok {
        if (i == 0) return read_swatches(v, book.swatches);
        if (i == 2) return put(json::read_u64(v), book.next_id);
        return read_list(v, book.groups, [](const Value& item) -> Read<model::SwatchGroup> {
            model::SwatchGroup group;
            BASE_TRY(read_record(item, group_schema, [&](std::size_t k, const Value& g) -> Ok {
                return k == 0 ? put(read_text(g), group.name) : read_swatches(g, group.swatches);
            }));
            return group;
        });
    }));
    return book;
}

}  // namespace doc_format::detail
