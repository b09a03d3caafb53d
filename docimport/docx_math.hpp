#pragma once

#include <string>
#include <vector>

#include "docimport/import_result.hpp"
#include "docimport/xml_tree.hpp"

namespace docimport {

// A stretch of an equation's text, raised or lowered where the equation sets it so.
struct MathPiece {
    std::string text;
    ImportPosition position = ImportPosition::Normal;

    bool operator==(const MathPiece&) const = default;
};

// An equation of a Word file ("oMath" or "oMathPara") as a line of text, in the linear form Word itself
// writes equations in: a fraction as a/b, a root as √x, brackets with their characters, scripts raised
// and lowered, a large operator with its limits.
std::vector<MathPiece> docx_math_pieces(pugi::xml_node equation);

}  // namespace docimport
