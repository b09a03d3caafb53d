#include "quirel_app/editor/undo_label.hpp"

#include "texts/areas/undo.hpp"

namespace quirel_app::editor {

std::string undo_label(doc::UndoText text) {
    return std::string(texts::current_texts<texts::UndoTexts>().*text);
}

}  // namespace quirel_app::editor
