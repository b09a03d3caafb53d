#include "doc/edit_step.hpp"

#include "texts/areas/undo.hpp"

namespace doc {

std::string_view UndoLabel::text() const {
    if (const auto* field = std::get_if<UndoText>(&text_)) {
        return texts::current_texts<texts::UndoTexts>().*(*field);
    }
    return std::get<std::string>(text_);
}

}  // namespace doc
