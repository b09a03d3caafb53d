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
    std::vector<Swatch>
        swatches;  // the colours the blocks name that the document lacks, for the caller to add
};

// Turns imported nodes into story blocks of the document: paragraphs with its style ids and overrides, tables
// of the standard table style filling `width`; tables inside table cells arrive as their paragraphs.
// `pending` carries a page break to the next paragraph at this level. Callers start with pending Anywhere, an
// empty `out` and depth 0, add one empty paragraph when no block results, and place the pictures and
// swatches themselves. Black text and white cells are the document's own ink and paper.
void import_blocks(const Document& document, const std::vector<ImportNode>& nodes, ParaStart& pending,
                   ImportResult& out, std::uint64_t depth, double width);

}  // namespace layout::model
