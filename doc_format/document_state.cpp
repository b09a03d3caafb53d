#include "doc_format/document_state.hpp"

#include "doc_format/variant_names.hpp"

namespace doc_format {

std::string_view units_name(Units units) {
    return names::of(names::units, units);
}

DocumentState document_from_layout(layout::model::Document document) {
    DocumentState state;
    state.layout = std::move(document);
    return state;
}

DocumentState clone_document_state(const DocumentState& state) {
    return DocumentState{layout::model::clone_document(state.layout), state.extra, state.settings,
                         state.chunk_ids};
}

Settings& settings_make_mut(DocumentState& state) {
    return state.settings.make_mut();
}

bool eq_document(const DocumentState& a, const DocumentState& b) {
    return layout::model::eq_document(a.layout, b.layout) && *a.settings == *b.settings && a.extra == b.extra;
}

}  // namespace doc_format
