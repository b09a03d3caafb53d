#pragma once

#include <vector>

#include "docimport/import_result.hpp"
#include "layout/model/import_node.hpp"

namespace quirel_app::document {

// The importers' blocks as the model's import nodes, which the opening and placing of a text file share.
std::vector<layout::model::ImportNode> import_nodes(const std::vector<docimport::ImportBlock>& blocks);

}  // namespace quirel_app::document
