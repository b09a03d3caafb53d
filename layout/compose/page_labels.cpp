#include "layout/compose/page_labels.hpp"

#include <limits>

#include "layout/model/numbering.hpp"

namespace layout::compose {

const model::Section* numbering_section(const std::vector<model::Section>& sections, std::uint64_t page) {
    const model::Section* chosen = nullptr;
    for (const model::Section& section : sections) {
        if (section.start <= page && (chosen == nullptr || section.start >= chosen->start)) chosen = &section;
    }
    return chosen;
}

std::string page_label(const std::vector<model::Section>& sections, std::uint64_t page) {
    const model::Section* section = numbering_section(sections, page);
    if (section == nullptr) return std::to_string(page + 1);
    constexpr std::uint64_t kMost = std::numeric_limits<std::uint32_t>::max();
    const std::uint64_t distance = page - section->start;
    const std::uint64_t number =
        distance >= kMost - section->first_number ? kMost : section->first_number + distance;
    return section->prefix + model::format_numbering(static_cast<std::uint32_t>(number), section->style);
}

}  // namespace layout::compose
