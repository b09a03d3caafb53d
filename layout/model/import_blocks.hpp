#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "layout/model/document.hpp"
#include "layout/model/import_node.hpp"

namespace layout::model {

// Tables hold at most this many columns when imported.
inline constexpr std::size_t kMaxImportColumns = 200;

struct ImportResult {
    BlockList blocks;
    std::vector<std::shared_ptr<const std::vector<std::uint8_t>>> pictures;  // in the order met
};

// Turns imported nodes into story blocks of the document: paragraphs with its style ids and overrides, tables
// of the standard table style filling `width`; tables inside table cells arrive as their paragraphs.
// `pending` carries a page break to the next paragraph at this level. Callers start with pending Anywhere, an
// empty `out` and depth 0, add one empty paragraph when no block results, and place the pictures themselves.
void import_blocks(const Document& document, const std::vector<ImportNode>& nodes, ParaStart& pending,
                   ImportResult& out, std::uint64_t depth, double width);

Para import_paragraph(const Document& document, const ImportParagraph& paragraph);

}  // namespace layout::model
