#include "layout/idml/idml_decor.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "layout/idml/idml_attributes.hpp"
#include "layout/idml/idml_write_format.hpp"
#include "layout/idml/idml_xml.hpp"

namespace layout::idml {

using namespace layout::model;

namespace {

constexpr std::array<std::string_view, 4> kSides = {"Top", "Bottom", "Left", "Right"};

std::string rule_attributes(IdmlColorTable& table, std::string_view name, const ParaRule& rule) {
    return fmt::format(" {0}=\"{1}\" {0}LineWeight=\"{2}\" {0}Color=\"{3}\" {0}Offset=\"{4}\"", name,
                       rule.on ? "true" : "false", idml_number(rule.weight),
                       idml_color_ref(table, rule.color), idml_number(rule.offset));
}

ColorRef colour_of(const IdmlReadState& state, pugi::xml_node element, const std::string& name) {
    const ColourLookup colour = lookup_idml_colour(state, idml_attribute(element, name));
    if (const auto* swatch = std::get_if<std::uint64_t>(&colour)) return SwatchRef{*swatch};
    return Color{Process{Cmyk{0.0f, 0.0f, 0.0f, 1.0f}}};
}

double length_of(pugi::xml_node element, const std::string& name) {
    return std::clamp(idml_number_attribute(element, name).value_or(0.0), -1000.0, 1000.0);
}

std::optional<ParaRule> read_rule(const IdmlReadState& state, pugi::xml_node element, std::string_view name) {
    const auto on = idml_attribute(element, name);
    if (!on) return std::nullopt;
    const std::string prefix(name);
    return ParaRule{*on == "true", colour_of(state, element, prefix + "Color"),
                    std::max(length_of(element, prefix + "LineWeight"), 0.0),
                    length_of(element, prefix + "Offset")};
}

}  // namespace

std::string idml_decor_attributes(IdmlColorTable& table, const ParaDecor& decor) {
    std::string out;
    if (decor.rule_above) out += rule_attributes(table, "RuleAbove", *decor.rule_above);
    if (decor.rule_below) out += rule_attributes(table, "RuleBelow", *decor.rule_below);
    if (const auto& border = decor.border) {
        out += fmt::format(" ParagraphBorderOn=\"{}\" ParagraphBorderColor=\"{}\"",
                           border->on ? "true" : "false", idml_color_ref(table, border->color));
        for (std::string_view side : kSides) {
            out += fmt::format(" ParagraphBorder{0}LineWeight=\"{1}\" ParagraphBorder{0}Offset=\"{2}\"", side,
                               idml_number(border->weight), idml_number(border->offset));
        }
    }
    if (decor.shading) {
        out += fmt::format(" ParagraphShadingOn=\"{}\"", *decor.shading ? "true" : "false");
        if (*decor.shading)
            out += fmt::format(" ParagraphShadingColor=\"{}\"", idml_color_ref(table, **decor.shading));
    }
    return out;
}

ParaDecor read_idml_decor(const IdmlReadState& state, pugi::xml_node element) {
    ParaDecor decor;
    decor.rule_above = read_rule(state, element, "RuleAbove");
    decor.rule_below = read_rule(state, element, "RuleBelow");
    // The model has one weight and offset for the border's four sides: the top one stands for all.
    if (const auto on = idml_attribute(element, "ParagraphBorderOn")) {
        decor.border = ParaRule{*on == "true", colour_of(state, element, "ParagraphBorderColor"),
                                std::max(length_of(element, "ParagraphBorderTopLineWeight"), 0.0),
                                length_of(element, "ParagraphBorderTopOffset")};
    }
    if (const auto on = idml_attribute(element, "ParagraphShadingOn")) {
        if (*on == "true")
            decor.shading.emplace(colour_of(state, element, "ParagraphShadingColor"));
        else
            decor.shading = set_to_none<ColorRef>();
    }
    return decor;
}

}  // namespace layout::idml
