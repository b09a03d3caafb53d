#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "layout/compose/composition_records.hpp"
#include "layout/model/document.hpp"
#include "text_engine/layout_records.hpp"

namespace layout::compose {

struct FootnoteMark {
    std::string text;
    std::uint64_t offset = 0;  // of its number in the composed text
    std::uint32_t number = 0;
    friend bool operator==(const FootnoteMark&, const FootnoteMark&) = default;
};

struct InlineObject {
    std::uint64_t offset = 0;  // of its U+FFFC in the composed text
    model::Item item;
    friend bool operator==(const InlineObject&, const InlineObject&) = default;
};

// A paragraph as the text engine lays it out, with what its special characters stood for.
struct ResolvedBlock {
    text_engine::ParagraphInput paragraph;
    std::vector<LinkRange> links;
    // Shows something that changes from page to page: page numbers, section markers, running headers,
    // cross-references.
    bool page_dependent = false;
    std::vector<FootnoteMark> footnotes;
    std::vector<InlineObject> inline_objects;
};

// Expands one paragraph for the page it is composed on: list label, text variables, special characters,
// nested and pattern styles. List and footnote counters of the story count on in `numbering`.
ResolvedBlock expand_text_variables(const model::Document& document, const CompositionJob& job,
                                    const model::Para& para, NumberingState& numbering, std::uint64_t page,
                                    const VariableValues& values);

// What a page number, section marker, text variable or cross-reference shows on the page; nothing for
// the other specials.
std::string special_text(const model::Document& document, const CompositionJob& job,
                         const model::RunSpecial& special, std::uint64_t page, const VariableValues& values);

// Whether what a special shows depends on the page it stands on: page numbers but the count, section
// markers, running headers. A cross-reference shows its target's page wherever it stands.
bool shows_its_own_page(const model::Document& document, const model::RunSpecial& special);

// The key a cross-reference target is stored under: U+0001, "h" or "a", the first 200 characters.
std::string cross_ref_key(const model::CrossRefTarget& target);

using ByteRange = std::pair<std::uint64_t, std::uint64_t>;

// Lays the character style (by id) over the formats inside each byte range, splitting runs at the range
// ends. Nothing happens when no style has the id.
void apply_style_to_ranges(const model::StyleList<model::CharacterStyle>& styles,
                           text_engine::ParagraphInput& paragraph, const std::vector<ByteRange>& ranges,
                           const std::string& style_id);

}  // namespace layout::compose
