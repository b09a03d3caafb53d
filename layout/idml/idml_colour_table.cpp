#include "layout/idml/idml_colour_table.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "layout/idml/idml_write_format.hpp"

namespace layout::idml {

using namespace layout::model;

namespace {

double unit(float v) {
    if (std::isnan(v)) return v;
    return std::clamp(static_cast<double>(v), 0.0, 1.0);
}

template <typename Visit>
void for_each_swatch(const SwatchBook& book, Visit&& visit) {
    for (const Swatch& swatch : book.swatches) visit(swatch);
    for (const SwatchGroup& group : book.groups) {
        for (const Swatch& swatch : group.swatches) visit(swatch);
    }
}

// The swatch that a package's own Black or Paper is read as: the first of that name.
const Swatch* first_named(const SwatchBook& book, std::string_view name) {
    const Swatch* found = nullptr;
    for_each_swatch(book, [&](const Swatch& swatch) {
        if (!found && swatch.name == name) found = &swatch;
    });
    return found;
}

}  // namespace

std::string idml_swatch_ref(const Document& document, std::uint64_t swatch) {
    const Swatch* found = find_swatch_by_id(document.swatches, swatch);
    if (!found) return "Color/Black";
    // Another colour of the same name is a colour of its own.
    for (const char* standard : {"Black", "Paper"}) {
        if (found->name == standard && first_named(document.swatches, standard) == found)
            return fmt::format("Color/{}", standard);
    }
    return fmt::format("Color/s{}", swatch);
}

std::string idml_color_ref(IdmlColorTable& table, const ColorRef& colour) {
    if (const auto* swatch = std::get_if<SwatchRef>(&colour))
        return idml_swatch_ref(table.document, swatch->id);
    const Color& direct = std::get<Color>(colour);
    const std::string key = color_key(direct);
    if (const auto found = table.ids.find(key); found != table.ids.end()) return found->second;
    const std::size_t n = table.ids.size() + 1;
    std::string id = fmt::format("Color/c{}", n);
    table.generated.push_back(idml_color_element(id, fmt::format("Colour {}", n), direct));
    table.ids.emplace(key, id);
    return id;
}

std::pair<std::string, std::optional<double>> idml_paint_ref(IdmlColorTable& table, const Paint& paint) {
    if (const auto* solid = std::get_if<Solid>(&paint)) {
        const double tint = std::clamp(static_cast<double>(solid->tint), 0.0, 1.0) * 100.0;
        std::optional<double> written;
        if (tint < 99.999) written = tint;
        return {idml_color_ref(table, solid->color), written};
    }
    if (const auto* gradient = std::get_if<Gradient>(&paint); gradient && !gradient->stops.empty()) {
        return {idml_color_ref(table, gradient->stops.front().color), std::nullopt};
    }
    return {"Swatch/None", std::nullopt};
}

std::string idml_color_element(std::string_view self, std::string_view name, const Color& colour) {
    const Process* process = std::get_if<Process>(&colour);
    std::string model = "Process";
    std::string written_name(name);
    if (const auto* spot = std::get_if<Spot>(&colour)) {
        process = &spot->alternate;
        model = "Spot";
        written_name = spot->name;
    }
    std::string space;
    std::string values;
    auto n = idml_number;
    if (const auto* c = std::get_if<Cmyk>(process)) {
        space = "CMYK";
        values = fmt::format("{} {} {} {}", n(unit(c->c) * 100), n(unit(c->m) * 100), n(unit(c->y) * 100),
                             n(unit(c->k) * 100));
    } else if (const auto* r = std::get_if<Rgb>(process)) {
        space = "RGB";
        values = fmt::format("{} {} {}", n(unit(r->r) * 255), n(unit(r->g) * 255), n(unit(r->b) * 255));
    } else if (const auto* l = std::get_if<Lab>(process)) {
        space = "LAB";
        values = fmt::format("{} {} {}", n(l->l), n(l->a), n(l->b));
    } else {
        const auto& g = std::get<Gray>(*process);
        space = "CMYK";
        values = "0 0 0 " + n(unit(1.0f - g.v) * 100);
    }
    return fmt::format("<Color Self=\"{}\" Model=\"{}\" Space=\"{}\" ColorValue=\"{}\" Name=\"{}\"/>\n", self,
                       model, space, values, escape_idml_text(written_name));
}

std::string idml_graphic_body(const IdmlColorTable& table) {
    std::string body;
    for_each_swatch(table.document.swatches, [&](const Swatch& swatch) {
        const std::string self = idml_swatch_ref(table.document, swatch.id);
        if (self == fmt::format("Color/s{}", swatch.id))
            body += idml_color_element(self, swatch.name, swatch.color);
    });
    body +=
        "<Color Self=\"Color/Black\" Model=\"Process\" Space=\"CMYK\" ColorValue=\"0 0 0 100\" "
        "Name=\"Black\"/>\n";
    body +=
        "<Color Self=\"Color/Paper\" Model=\"Process\" Space=\"CMYK\" ColorValue=\"0 0 0 0\" "
        "Name=\"Paper\"/>\n";
    for (const std::string& element : table.generated) body += element;
    body += "<Swatch Self=\"Swatch/None\" Name=\"None\"/>\n";
    return body;
}

}  // namespace layout::idml
