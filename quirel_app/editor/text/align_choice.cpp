#include "quirel_app/editor/text/align_choice.hpp"

namespace quirel_app::editor::text {

using layout::model::Align;
using layout::model::AlignKind;

Align align_of(AlignChoice choice) {
    switch (choice) {
        case AlignChoice::Left:
            return Align::left();
        case AlignChoice::Centre:
            return Align::center();
        case AlignChoice::Right:
            return Align::right();
        case AlignChoice::AllLines:
            return Align::justify(AlignKind::Justify);
        case AlignChoice::Justify:
            break;
    }
    return Align::justify(AlignKind::Left);
}

AlignChoice align_choice(const Align& align) {
    switch (align.kind) {
        case AlignKind::Left:
            return AlignChoice::Left;
        case AlignKind::Center:
            return AlignChoice::Centre;
        case AlignKind::Right:
            return AlignChoice::Right;
        case AlignKind::Justify:
            break;
    }
    return align.last_line == AlignKind::Justify ? AlignChoice::AllLines : AlignChoice::Justify;
}

}  // namespace quirel_app::editor::text
