#include "doc/edit_step.hpp"

#include "texts/catalogue.hpp"

namespace doc {

std::string_view UndoLabel::text() const {
    if (const auto* field = std::get_if<CatalogueText>(&text_)) {
        return texts::current_texts<texts::Catalogue>().*(*field);
    }
    return std::get<std::string>(text_);
}

}  // namespace doc
