#include "layout/idml/idml_transform.hpp"

#include <cmath>
#include <vector>

#include "layout/idml/idml_xml.hpp"

namespace layout::idml {

geometry::Affine idml_item_transform(pugi::xml_node element) {
    const auto text = idml_attribute(element, "ItemTransform");
    if (!text) return {};
    std::vector<double> numbers;
    for (std::string_view word : split_space(*text)) {
        if (const auto n = parse_decimal(word)) numbers.push_back(*n);
    }
    if (numbers.size() != 6) return {};
    for (double n : numbers) {
        if (!std::isfinite(n) || std::abs(n) >= 10'000'000.0) return {};
    }
    const geometry::Affine t{numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]};
    if (!(std::abs(t.determinant()) > 1e-12)) return {};
    return t;
}

geometry::Rect union_of_boxes(const std::vector<layout::model::Item>& items) {
    if (items.empty()) return {};
    geometry::Rect box = items.front().transform.apply(items.front().bounds);
    for (const auto& member : items) box = box.united(member.transform.apply(member.bounds));
    return box;
}

void transform_idml_item(layout::model::Item& item, const geometry::Affine& m) {
    item.transform = m * item.transform;
    if (auto* group = layout::model::as_group(item)) {
        for (auto& member : group->items) transform_idml_item(member, m);
        item.bounds = union_of_boxes(group->items);
        item.transform = {};
    }
}

geometry::Affine inverse_or_identity(const geometry::Affine& t) {
    const double det = t.determinant();
    if (det == 0.0 || !std::isfinite(det)) return {};
    return {t.d / det,
            -t.b / det,
            -t.c / det,
            t.a / det,
            (t.c * t.f - t.d * t.e) / det,
            (t.b * t.e - t.a * t.f) / det};
}

}  // namespace layout::idml
