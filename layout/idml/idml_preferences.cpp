#include <algorithm>

#include "layout/idml/idml_attributes.hpp"
#include "layout/idml/idml_resources.hpp"
#include "layout/idml/idml_xml.hpp"

namespace layout::idml {

void read_idml_preferences(IdmlReadState& state, pugi::xml_node part) {
    layout::model::Setup setup;
    auto side = [](pugi::xml_node element, const char* name, double fallback, double high) {
        return std::clamp(idml_number_attribute(element, name).value_or(fallback), 0.0, high);
    };
    if (const pugi::xml_node document = first_element_named(part, "DocumentPreference")) {
        const auto width = idml_number_attribute(document, "PageWidth");
        const auto height = idml_number_attribute(document, "PageHeight");
        if (width && height) {
            setup.width = std::clamp(*width, 1.0, 100'000.0);
            setup.height = std::clamp(*height, 1.0, 100'000.0);
        }
        setup.facing = idml_attribute(document, "FacingPages") == "true";
        setup.bleed.top = side(document, "DocumentBleedTopOffset", 0.0, 1000.0);
        setup.bleed.left = side(document, "DocumentBleedInsideOrLeftOffset", 0.0, 1000.0);
        setup.bleed.bottom = side(document, "DocumentBleedBottomOffset", 0.0, 1000.0);
        setup.bleed.right = side(document, "DocumentBleedOutsideOrRightOffset", 0.0, 1000.0);
        setup.slug.top = side(document, "SlugTopOffset", 0.0, 1000.0);
        setup.slug.left = side(document, "SlugInsideOrLeftOffset", 0.0, 1000.0);
        setup.slug.bottom = side(document, "SlugBottomOffset", 0.0, 1000.0);
        setup.slug.right = side(document, "SlugRightOrOutsideOffset", 0.0, 1000.0);
    }
    if (const pugi::xml_node margins = first_element_named(part, "MarginPreference")) {
        setup.margins.top = side(margins, "Top", 36.0, 10'000.0);
        setup.margins.bottom = side(margins, "Bottom", 36.0, 10'000.0);
        setup.margins.inside = side(margins, "Left", 36.0, 10'000.0);
        setup.margins.outside = side(margins, "Right", 36.0, 10'000.0);
        const auto columns = idml_number_attribute(margins, "ColumnCount");
        setup.columns = columns ? static_cast<std::uint16_t>(std::clamp(*columns, 1.0, 50.0)) : 1;
        setup.gutter = side(margins, "ColumnGutter", 12.0, 10'000.0);
    }
    state.document.setup = setup;
}

}  // namespace layout::idml
