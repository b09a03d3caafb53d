#pragma once

#include "layout/model/document.hpp"

namespace layout::idml {

// IDML gives a list paragraph's place as its own indents: the label at the start of the first line, the
// text from the left indent on. Ours adds the list's step for each level to the left indent and hangs the
// label by one step, so a list's step is the hanging of its first line.

// The left and first-line indents a list paragraph shows, as IDML writes them.
struct ShownIndents {
    float left = 0.0f;
    float first = 0.0f;
};
ShownIndents shown_list_indents(const layout::model::ParaStyle& format, const layout::model::List& list);

// Gives each list paragraph of the blocks, cells' included, the step and indents of its own that show it
// where the file's indents place it.
void fit_read_list_indents(const layout::model::Document& document, layout::model::BlockList& blocks);

}  // namespace layout::idml
