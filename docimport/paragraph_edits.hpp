#pragma once

#include "docimport/import_result.hpp"

namespace docimport {

// Turns a list marker typed at the start of a body paragraph ("• ", "1.\t", "b)\t", "7\t") into
// the paragraph's marker and removes it from the text.
void detect_typed_marker(ImportParagraph& paragraph);

// Removes white space at both ends of the paragraph's text across its runs.
void trim_paragraph(ImportParagraph& paragraph);

// Removes `count` bytes from the front of the runs, dropping the runs that lie wholly inside.
void drop_text_prefix(ImportParagraph& paragraph, std::size_t count);

}  // namespace docimport
