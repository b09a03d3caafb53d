#include "layout/model/sample_paragraph.hpp"

#include <limits>
#include <string>

#include "layout/model/text_edit.hpp"

namespace layout::model {

Para sample_body_paragraph(std::string_view text, std::uint64_t swatch) {
    Para para = new_paragraph(std::string("body"), text);
    // A run names its colour as the swatch id plus one; an id past that range falls back to the default.
    const std::uint32_t paint =
        swatch < std::numeric_limits<std::uint32_t>::max() ? static_cast<std::uint32_t>(swatch + 1) : 0;
    for (Run& run : para.runs) {
        run.props->size = 13.0f;
        run.props->paint = paint;
    }
    para.props->space_after = 10.0f;
    return para;
}

}  // namespace layout::model
