#include "layout/idml/idml_sections.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "layout/idml/idml_read_state.hpp"
#include "layout/idml/idml_write_format.hpp"
#include "layout/idml/idml_xml.hpp"

namespace layout::idml {

using layout::model::NumberStyle;
using layout::model::Section;

namespace {

constexpr std::size_t kMaxSections = 10000;
constexpr std::size_t kMaxMarker = 200;

constexpr std::array<std::pair<NumberStyle, std::string_view>, 5> kStyles = {{
    {NumberStyle::Arabic, "Arabic"},
    {NumberStyle::RomanUpper, "UpperRoman"},
    {NumberStyle::RomanLower, "LowerRoman"},
    {NumberStyle::LettersUpper, "UpperLetters"},
    {NumberStyle::LettersLower, "LowerLetters"},
}};

std::string_view style_name(NumberStyle style) {
    for (const auto& [known, name] : kStyles)
        if (known == style) return name;
    return "Arabic";
}

NumberStyle style_of(const std::optional<std::string>& name) {
    for (const auto& [style, known] : kStyles)
        if (name == known) return style;
    return NumberStyle::Arabic;
}

std::string section_element(std::size_t index, std::uint64_t start, std::uint64_t length,
                            const Section& section, bool continues) {
    const std::string number =
        continues ? std::string() : fmt::format(" PageNumberStart=\"{}\"", section.first_number);
    return fmt::format(
        "<Section Self=\"sec{}\" Length=\"{}\" Name=\"\" ContinueNumbering=\"{}\" IncludeSectionPrefix=\"{}\""
        "{} PageNumberStyle=\"{}\" Marker=\"{}\" PageStart=\"pg{}\" SectionPrefix=\"{}\"/>\n",
        index, length, continues ? "true" : "false", section.prefix.empty() ? "false" : "true", number,
        style_name(section.style), escape_idml_text(section.marker), start, escape_idml_text(section.prefix));
}

}  // namespace

std::string idml_section_elements(const layout::model::Document& document) {
    const std::uint64_t pages = document.pages.size();
    // Among sections of one start the last counts, as it does for page names.
    std::vector<const Section*> sections;
    for (const Section& section : document.sections) {
        if (section.start >= pages) continue;
        std::erase_if(sections, [&](const Section* s) { return s->start == section.start; });
        sections.push_back(&section);
    }
    if (sections.empty()) return {};
    std::stable_sort(sections.begin(), sections.end(),
                     [](const Section* a, const Section* b) { return a->start < b->start; });
    std::string out;
    std::size_t index = 0;
    if (sections.front()->start > 0)
        out += section_element(index++, 0, sections.front()->start, Section{}, true);
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const std::uint64_t end = s + 1 < sections.size() ? sections[s + 1]->start : pages;
        out += section_element(index++, sections[s]->start, end - sections[s]->start, *sections[s], false);
    }
    return out;
}

std::vector<Section> read_idml_sections(pugi::xml_node designmap_root,
                                        const std::unordered_map<std::string, std::size_t>& pages) {
    std::vector<std::pair<Section, bool>> read;  // with whether it continues the numbering
    for (pugi::xml_node child : designmap_root.children()) {
        if (!is_element_named(child, "Section")) continue;
        if (read.size() == kMaxSections) break;
        const auto start = idml_attribute(child, "PageStart");
        const auto page = start ? pages.find(cut_chars(*start, kIdLength)) : pages.end();
        if (page == pages.end()) continue;
        Section section;
        section.start = page->second;
        section.style = style_of(idml_attribute(child, "PageNumberStyle"));
        if (idml_attribute(child, "IncludeSectionPrefix") == "true")
            section.prefix = cut_chars(idml_attribute(child, "SectionPrefix").value_or(""), kMaxMarker);
        section.marker = cut_chars(idml_attribute(child, "Marker").value_or(""), kMaxMarker);
        const auto first = idml_attribute(child, "PageNumberStart");
        const auto number = first ? parse_decimal(*first) : std::nullopt;
        const bool continues = idml_attribute(child, "ContinueNumbering") != "false" || !number ||
                               *number < 1 || *number > std::numeric_limits<std::uint32_t>::max();
        if (!continues) section.first_number = static_cast<std::uint32_t>(*number);
        read.emplace_back(std::move(section), continues);
    }
    std::stable_sort(read.begin(), read.end(),
                     [](const auto& a, const auto& b) { return a.first.start < b.first.start; });
    std::vector<Section> sections;
    for (auto& [section, continues] : read) {
        if (!sections.empty() && sections.back().start == section.start) sections.pop_back();
        if (continues) {
            const std::uint64_t number =
                sections.empty() ? section.start + 1
                                 : sections.back().first_number + (section.start - sections.back().start);
            section.first_number = static_cast<std::uint32_t>(
                std::min<std::uint64_t>(number, std::numeric_limits<std::uint32_t>::max()));
        }
        sections.push_back(std::move(section));
    }
    if (!sections.empty() && sections.front() == Section{}) sections.erase(sections.begin());
    return sections;
}

}  // namespace layout::idml
