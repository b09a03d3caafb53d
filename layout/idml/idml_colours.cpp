#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "color_management/swatch_colors.hpp"
#include "layout/idml/idml_attributes.hpp"
#include "layout/idml/idml_colour_table.hpp"
#include "layout/idml/idml_gradients.hpp"
#include "layout/idml/idml_resources.hpp"
#include "layout/idml/idml_xml.hpp"
#include "layout/model/color.hpp"

namespace layout::idml {

using namespace layout::model;

namespace {

constexpr std::size_t kMaxSwatches = 10'000;

const Swatch* swatch_named(const SwatchBook& book, std::string_view name) {
    for (const Swatch& swatch : book.swatches) {
        if (swatch.name == name) return &swatch;
    }
    for (const SwatchGroup& group : book.groups) {
        for (const Swatch& swatch : group.swatches) {
            if (swatch.name == name) return &swatch;
        }
    }
    return nullptr;
}

std::size_t swatch_count(const SwatchBook& book) {
    std::size_t count = book.swatches.size();
    for (const SwatchGroup& group : book.groups) count += group.swatches.size();
    return count;
}

std::vector<float> components(std::string_view text) {
    std::vector<float> values;
    for (std::string_view word : split_space(text)) {
        const auto value = parse_decimal(word);
        if (!value) continue;
        const float f = static_cast<float>(*value);
        if (std::isfinite(f)) values.push_back(f);
    }
    return values;
}

std::optional<Process> process_colour(std::string_view space, const std::vector<float>& v) {
    if (space == "RGB" && v.size() == 3) return Rgb{v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f};
    if (space == "CMYK" && v.size() == 4)
        return Cmyk{v[0] / 100.0f, v[1] / 100.0f, v[2] / 100.0f, v[3] / 100.0f};
    if (space == "LAB" && v.size() == 3) return Lab{v[0], v[1], v[2]};
    return std::nullopt;
}

// Whether the two colours give the same IDML colour element, so that reading one back changes nothing.
bool same_written_colour(const Color& a, const Color& b) {
    return idml_color_element({}, {}, a) == idml_color_element({}, {}, b);
}

}  // namespace

void read_idml_colours(IdmlReadState& state, pugi::xml_node part) {
    SwatchBook& book = state.document.swatches;
    for (pugi::xml_node element : elements_named(part, "Color")) {
        const auto self = element_self(element);
        if (!self) continue;
        std::optional<std::uint64_t> mapped;
        const Swatch* standard = nullptr;
        if (*self == "Color/Black") standard = swatch_named(book, "Black");
        if (*self == "Color/Paper") standard = swatch_named(book, "Paper");
        if (standard) {
            mapped = standard->id;
        } else {
            const auto process =
                process_colour(idml_attribute(element, "Space").value_or(""),
                               components(idml_attribute(element, "ColorValue").value_or("")));
            if (process) {
                auto name = idml_attribute(element, "Name");
                // "$ID/…" names are the program's own keys (an unnamed colour's is "$ID/"), not names.
                if (name && name->starts_with("$ID/")) name = std::string();
                Color colour = *process;
                if (idml_attribute(element, "Model") == "Spot") {
                    colour = Spot{name && !name->empty() ? cut_chars(*name, 100) : std::string("Spot"), 1.0f,
                                  *process};
                }
                const std::string swatch_name = cut_chars(name ? *name : *self, 100);
                // A colour named like a swatch of the starting document is that swatch, so our own
                // files read back without a second Cyan; it takes the package's colour. Black and Paper
                // are only the package's own: a colour of their name beside them is another colour.
                const bool fixed_name = swatch_name == "Black" || swatch_name == "Paper";
                if (const auto standard_swatch = state.standard_swatches.find(swatch_name);
                    !fixed_name && standard_swatch != state.standard_swatches.end()) {
                    mapped = standard_swatch->second;
                    state.standard_swatches.erase(standard_swatch);
                    for (Swatch& existing : book.swatches) {
                        if (existing.id == *mapped && !same_written_colour(existing.color, colour))
                            existing.color = colour;
                    }
                    state.colour_ids[cut_chars(*self, kIdLength)] = mapped;
                    continue;
                }
                if (swatch_count(book) >= kMaxSwatches) return;
                Swatch swatch;
                swatch.name = swatch_name;
                swatch.color = colour;
                swatch.id = next_swatch_id(book);
                book.swatches.push_back(swatch);
                mapped = swatch.id;
            }
        }
        state.colour_ids[cut_chars(*self, kIdLength)] = mapped;
    }
    // A tint swatch: its base colour at a share.
    for (pugi::xml_node element : elements_named(part, "Tint")) {
        const auto self = element_self(element);
        const ColourLookup base = lookup_idml_colour(state, idml_attribute(element, "BaseColor"));
        const auto* swatch = std::get_if<std::uint64_t>(&base);
        if (!self || !swatch) continue;
        state.colour_ids[cut_chars(*self, kIdLength)] =
            idml_tinted_swatch(state, *swatch, idml_tint(element, "TintValue"));
    }
    read_idml_gradients(state, part);
}

std::optional<std::uint64_t> idml_tinted_swatch(IdmlReadState& state, std::uint64_t swatch, float tint) {
    if (!(tint < 1.0f)) return swatch;
    const std::int64_t thousandths = std::lround(std::clamp(tint, 0.0f, 1.0f) * 1000.0f);
    const auto key = std::pair{swatch, thousandths};
    if (const auto found = state.tinted_swatches.find(key); found != state.tinted_swatches.end())
        return found->second;
    SwatchBook& book = state.document.swatches;
    const Swatch* base = find_swatch_by_id(book, swatch);
    if (!base || swatch_count(book) >= kMaxSwatches) return swatch;
    Swatch tinted;
    tinted.name =
        base->name.empty() ? std::string() : fmt::format("{} {}%", base->name, std::lround(tint * 100));
    tinted.color = color_management::tint_color(base->color, static_cast<float>(thousandths) / 1000.0f);
    tinted.id = next_swatch_id(book);
    book.swatches.push_back(std::move(tinted));
    state.tinted_swatches[key] = book.swatches.back().id;
    return book.swatches.back().id;
}

}  // namespace layout::idml
