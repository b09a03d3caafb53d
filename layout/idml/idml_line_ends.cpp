#include "layout/idml/idml_line_ends.hpp"

#include <array>
#include <utility>

namespace layout::idml {

using layout::model::Arrowhead;

std::string_view idml_line_end(Arrowhead arrowhead) {
    switch (arrowhead) {
        case Arrowhead::Triangle:
            return "TriangleArrowHead";
        case Arrowhead::Open:
            return "SimpleArrowHead";
        case Arrowhead::Circle:
            return "CircleSolidArrowHead";
        case Arrowhead::Bar:
            return "BarArrowHead";
        case Arrowhead::None:
            break;
    }
    return "None";
}

Arrowhead read_idml_line_end(const std::optional<std::string>& value) {
    static constexpr std::array<std::pair<std::string_view, Arrowhead>, 9> kEnds = {{
        {"TriangleArrowHead", Arrowhead::Triangle},
        {"TriangleWideArrowHead", Arrowhead::Triangle},
        {"BarbedArrowHead", Arrowhead::Triangle},
        {"CurvedArrowHead", Arrowhead::Triangle},
        {"SimpleArrowHead", Arrowhead::Open},
        {"SimpleWideArrowHead", Arrowhead::Open},
        {"CircleArrowHead", Arrowhead::Circle},
        {"CircleSolidArrowHead", Arrowhead::Circle},
        {"BarArrowHead", Arrowhead::Bar},
    }};
    if (!value) return Arrowhead::None;
    for (const auto& [name, arrowhead] : kEnds)
        if (*value == name) return arrowhead;
    return Arrowhead::None;
}

}  // namespace layout::idml
