#include "layout/model/import_swatches.hpp"

#include <algorithm>

namespace layout::model {
namespace {

const Swatch* find_color(const std::vector<Swatch>& swatches, const Color& color) {
    const auto found = std::find_if(swatches.begin(), swatches.end(),
                                    [&](const Swatch& s) { return eq_color(s.color, color); });
    return found == swatches.end() ? nullptr : &*found;
}

}  // namespace

std::optional<std::uint64_t> import_swatch(const SwatchBook& book, std::vector<Swatch>& added,
                                           const Color& color) {
    if (const Swatch* own = find_color(book.swatches, color)) return own->id;
    for (const SwatchGroup& group : book.groups) {
        if (const Swatch* grouped = find_color(group.swatches, color)) return grouped->id;
    }
    if (const Swatch* earlier = find_color(added, color)) return earlier->id;
    if (added.size() >= kMostImportSwatches) return std::nullopt;
    std::uint64_t id = 0;
    if (added.empty()) {
        SwatchBook probe = book;
        id = next_swatch_id(probe);
    } else {
        if (added.back().id == UINT64_MAX) return std::nullopt;
        id = added.back().id + 1;
    }
    added.push_back(Swatch{.id = id, .name = {}, .color = color});
    return id;
}

void add_import_swatches(SwatchBook& book, std::vector<Swatch> added) {
    for (Swatch& swatch : added) {
        book.next_id = std::max(book.next_id, swatch.id == UINT64_MAX ? swatch.id : swatch.id + 1);
        book.swatches.push_back(std::move(swatch));
    }
}

}  // namespace layout::model
