#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "layout/model/story.hpp"
#include "layout/model/styles.hpp"
#include "layout/model/text_format.hpp"

namespace layout::epub {

// A class of the book's style sheet: its name and its declarations.
struct BookClass {
    std::string name;
    std::string declarations;
    friend bool operator==(const BookClass&, const BookClass&) = default;
};

// The classes of the formats a book shows by its style sheet rather than by an element, where the run's
// differ from its paragraph's: letter spacing, a shift of the baseline, ligatures, OpenType features,
// kerning and words kept on one line.
std::vector<BookClass> run_format_classes(const layout::model::TextFormat& run,
                                          const layout::model::TextFormat& paragraph);

// The same formats of a paragraph, one declaration each, where they are not those of plain text.
std::vector<std::string> paragraph_formats(const layout::model::TextFormat& paragraph);
// Those declarations as the paragraph's rule ends with them.
std::string paragraph_format_declarations(const layout::model::TextFormat& paragraph);
// Whether a declaration of a paragraph's rule is one of those formats.
bool is_paragraph_format(std::string_view declaration);

// The class of the first letters of a paragraph with a drop cap `lines` deep.
BookClass drop_cap_class(unsigned lines);

using DropLetters = std::pair<std::vector<layout::model::Run>, std::vector<layout::model::Run>>;

// A paragraph's runs as the book writes them under its drop cap: the letters (the first characters of the
// text and the spaces after them) apart from the rest; none
// when it shows no drop cap, none being set or its letters holding no text.
std::optional<DropLetters> drop_cap_runs(const std::vector<layout::model::Run>& runs,
                                         const std::optional<layout::model::DropCap>& drop);

}  // namespace layout::epub
