#include "quirel_app/editor/undo_label.hpp"

#include "texts/catalogue.hpp"

namespace quirel_app::editor {

std::string undo_label(doc::CatalogueText text) {
    return std::string(texts::current_texts<texts::Catalogue>().*text);
}

}  // namespace quirel_app::editor
