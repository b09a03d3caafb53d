#pragma once

#include "docimport/import_result.hpp"
#include "docimport/unicode_space.hpp"

namespace docimport {

// Turns a list marker typed at the start of a body paragraph ("• ", "1.\t", "b)\t", "7\t") into
// the paragraph's marker and removes it from the text.
void detect_typed_marker(ImportParagraph& paragraph);

// Removes white space, or what `is_space` counts as such, at both ends of the paragraph's text across its
// runs.
void trim_paragraph(ImportParagraph& paragraph, SpaceTest is_space = is_white_space);

// Removes `count` bytes from the front of the runs, dropping the runs that lie wholly inside.
void drop_text_prefix(ImportParagraph& paragraph, std::size_t count);

}  // namespace docimport
