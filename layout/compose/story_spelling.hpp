#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "layout/compose/caret_geometry.hpp"
#include "layout/compose/composition_records.hpp"
#include "layout/model/document.hpp"
#include "text_engine/word_check.hpp"

namespace layout::compose {

// The language a paragraph is checked in: its first run that sets one, else its style's, else the
// document's, else the interface language's code (0 "en", 1 "de", 2 "fr", 3 "es", 4 "hu", 5 "sk", 6 "ro").
std::string paragraph_language(const model::Document& document, const model::Para& para,
                               std::uint32_t interface_language);

// One misspelled word as the canvas underlines it.
struct SpellingMark {
    std::optional<std::uint64_t> template_page;
    std::string language;
    std::vector<SelectionQuad> quads;
    model::Id story = 0;
    std::uint64_t paragraph = 0;
    std::uint64_t start = 0;
    std::uint64_t end = 0;
};

inline constexpr std::size_t kMostSpellingMarks = 5000;

// The misspelled words found in each paragraph, kept from one pass to the next: a paragraph that is the
// very same block, or equal to the block at its place before, read with the same styles and languages,
// is not split into words again. Valid only while the checker answers as it did.
struct SpellingMemo {
    struct Paragraph {
        std::string language;
        std::vector<text_engine::WordRange> misspelled;
    };
    // A story's paragraphs read, by index, and the chunks of blocks holding them, held so that no address
    // below is taken by another block while this lives. Only those: a book's whole list would be copied
    // and let go at every pass.
    struct HeldBlocks {
        std::vector<std::pair<std::uint64_t, const model::Block*>> blocks;  // by index, rising
        std::vector<std::shared_ptr<const std::vector<model::Block>>> chunks;
        // The block read at `index`, none when it was not read.
        const model::Block* at(std::uint64_t index) const;
        void add(const model::BlockList& list, std::uint64_t index);
    };
    std::unordered_map<model::Id, HeldBlocks> held;
    std::unordered_map<const model::Block*, Paragraph> paragraphs;
    model::Styles styles;
    std::string document_language;
    std::uint32_t interface_language = 0;
};

// Marks for the paragraphs that have composed lines, story by story in composition order. With
// `earlier`, paragraphs it holds are taken from it; with `made`, it is filled for the next pass. With
// `pages` (in order), only paragraphs with a line on one of those pages, or in a template's story.
std::vector<SpellingMark> story_spelling_marks(const model::Document& document,
                                               const std::vector<ComposedStory>& composed,
                                               const text_engine::WordChecker& check,
                                               std::uint32_t interface_language,
                                               const SpellingMemo* earlier = nullptr,
                                               SpellingMemo* made = nullptr,
                                               const std::vector<std::uint64_t>* pages = nullptr);

struct MisspelledWord {
    std::string word;
    std::string language;
    model::Id story = 0;
    TextPos start;
    TextPos end;
    friend bool operator==(const MisspelledWord&, const MisspelledWord&) = default;
};

// Where a search for the next misspelling starts.
struct SpellingPosition {
    model::Id story = 0;
    std::size_t paragraph = 0;
    std::size_t offset = 0;
};

// The first misspelled word after the position (wrapping to the first), or the first of all without one.
std::optional<MisspelledWord> collect_misspellings(const model::Document& document,
                                                   const text_engine::WordChecker& check,
                                                   std::optional<SpellingPosition> after,
                                                   std::uint32_t interface_language);

struct SpellingIssue {
    std::string word;
    model::Id story = 0;
    std::uint64_t paragraph = 0;
    std::vector<std::string> suggestions;  // at most 3
    friend bool operator==(const SpellingIssue&, const SpellingIssue&) = default;
};

using SpellingSuggester =
    std::function<std::vector<std::string>(std::string_view word, std::string_view language)>;

inline constexpr std::size_t kMostSpellingIssues = 200;

// Up to 200 misspelled words of the document with the checker's first suggestions.
std::vector<SpellingIssue> spelling_issues(const model::Document& document,
                                           const text_engine::WordChecker& check,
                                           const SpellingSuggester& suggest,
                                           std::uint32_t interface_language);

}  // namespace layout::compose
