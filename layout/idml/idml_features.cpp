#include "layout/idml/idml_features.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "layout/idml/idml_attributes.hpp"
#include "layout/idml/idml_write_format.hpp"

namespace layout::idml {

using namespace layout::model;

namespace {

constexpr std::array<std::pair<std::string_view, Tag>, 9> kSwitches = {{
    {"OTFContextualAlternate", make_tag("calt")},
    {"OTFDiscretionaryLigature", make_tag("dlig")},
    {"OTFFraction", make_tag("frac")},
    {"OTFHistorical", make_tag("hist")},
    {"OTFOrdinal", make_tag("ordn")},
    {"OTFSlashedZero", make_tag("zero")},
    {"OTFStylisticAlternate", make_tag("salt")},
    {"OTFSwash", make_tag("swsh")},
    {"OTFTitling", make_tag("titl")},
}};

constexpr std::array<std::pair<std::string_view, std::array<Tag, 2>>, 4> kFigures = {{
    {"TabularLining", {make_tag("tnum"), make_tag("lnum")}},
    {"ProportionalOldstyle", {make_tag("pnum"), make_tag("onum")}},
    {"ProportionalLining", {make_tag("pnum"), make_tag("lnum")}},
    {"TabularOldstyle", {make_tag("tnum"), make_tag("onum")}},
}};

constexpr std::uint8_t kStylisticSets = 20;

// Contextual alternates are on unless turned off, the others off unless turned on.
bool usually_on(const Tag& tag) {
    return tag == make_tag("calt");
}

Tag stylistic_set(std::uint8_t set) {
    return Tag{'s', 's', static_cast<std::uint8_t>('0' + set / 10),
               static_cast<std::uint8_t>('0' + set % 10)};
}

// Whether the list turns the feature on, its last setting counting; `unset` without one.
bool turned_on(const std::vector<Feature>& features, const Tag& tag, bool unset) {
    const auto last = std::find_if(features.rbegin(), features.rend(),
                                   [&](const Feature& feature) { return feature.tag == tag; });
    return last == features.rend() ? unset : last->value != 0;
}

}  // namespace

std::optional<std::vector<Feature>> read_idml_features(pugi::xml_node element) {
    std::vector<Feature> features;
    for (const auto& [name, tag] : kSwitches) {
        if (const auto on = flag_attribute(element, name); on && *on != usually_on(tag))
            features.push_back({tag, *on});
    }
    if (const auto figures = idml_attribute(element, "OTFFigureStyle")) {
        for (const auto& [name, tags] : kFigures)
            if (*figures == name)
                for (const Tag& tag : tags) features.push_back({tag, 1});
    }
    const auto sets = static_cast<std::uint32_t>(
        std::clamp(idml_number_attribute(element, "OTFStylisticSets").value_or(0.0), 0.0, 1048575.0));
    for (std::uint8_t set = 1; set <= kStylisticSets; ++set) {
        if ((sets >> (set - 1) & 1u) != 0) features.push_back({stylistic_set(set), 1});
    }
    if (features.empty()) return std::nullopt;
    return features;
}

std::string idml_feature_attributes(const std::vector<Feature>& features) {
    std::string out;
    for (const auto& [name, tag] : kSwitches)
        out += fmt::format(" {}=\"{}\"", name, idml_flag(turned_on(features, tag, usually_on(tag))));
    std::string_view figures = "Default";
    for (const auto& [name, tags] : kFigures) {
        if (turned_on(features, tags[0], false) && turned_on(features, tags[1], false)) figures = name;
    }
    out += fmt::format(" OTFFigureStyle=\"{}\"", figures);
    std::uint32_t sets = 0;
    for (std::uint8_t set = 1; set <= kStylisticSets; ++set) {
        if (turned_on(features, stylistic_set(set), false)) sets |= 1u << (set - 1);
    }
    return out + fmt::format(" OTFStylisticSets=\"{}\"", sets);
}

}  // namespace layout::idml
