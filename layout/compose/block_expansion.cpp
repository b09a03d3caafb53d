#include "layout/compose/block_expansion.hpp"

#include "layout/compose/text_variables.hpp"

namespace layout::compose {

ExpandedBlock expand_paragraph(const model::Document& document, const CompositionJob& job,
                               const model::Para& para, NumberingState& numbering, std::uint64_t page,
                               const VariableValues& values) {
    ResolvedBlock resolved = expand_text_variables(document, job, para, numbering, page, values);
    ExpandedBlock out;
    out.page = page;
    out.empty = resolved.paragraph.text.empty() && resolved.paragraph.spans.empty();
    out.paragraph = std::move(resolved.paragraph);
    out.links = std::move(resolved.links);
    out.page_dependent = resolved.page_dependent;
    out.footnotes.reserve(resolved.footnotes.size());
    for (auto& note : resolved.footnotes)
        out.footnotes.push_back({std::move(note.text), note.offset, note.number});
    out.objects.reserve(resolved.inline_objects.size());
    for (auto& object : resolved.inline_objects)
        out.objects.push_back({object.offset, std::move(object.item)});
    return out;
}

}  // namespace layout::compose
