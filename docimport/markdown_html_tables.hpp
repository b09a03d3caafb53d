#pragma once

#include <cmark-gfm.h>

#include <expected>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "docimport/import_result.hpp"

namespace docimport {

// Tables a Markdown file holds as raw HTML, as pandoc writes a table with spans and Markdown viewers show it:
// the HTML blocks from one whose first tag is <table> through the one that closes it, with whatever stands
// between them. No other HTML block is a table.
class MarkdownHtmlTables {
  public:
    // The node holding the end of the table that opens at `first`, or null when `first` opens none or never
    // closes it.
    cmark_node* closing_node(cmark_node* first);

  private:
    void find_from(cmark_node* first);

    std::unordered_map<cmark_node*, cmark_node*> closing_;
    std::unordered_set<cmark_node*> searched_parents_;
};

// The blocks the HTML reader gives for the table from `first` through `last`. The Markdown between them is
// rendered as a viewer renders it, its raw HTML left out as the Markdown reader leaves it out.
std::expected<std::vector<ImportBlock>, ImportError> read_markdown_html_table(cmark_node* first,
                                                                              cmark_node* last);

}  // namespace docimport
