#pragma once

#include <cstdint>
#include <vector>

#include "geometry/path.hpp"
#include "path_boolean/polygon_set.hpp"

namespace layout::model {

using path_boolean::FillRule;

// One input of combine_paths.
struct FilledPath {
    geometry::Path path;
    FillRule fill_rule = FillRule::NonZero;
};

// Variants in order: Unite, MinusFront, MinusBack, Intersect, Exclude.
enum class PathOp : std::uint8_t {
    Unite,       // the union of all inputs
    MinusFront,  // the first input less the union of the others
    MinusBack,   // the last input less the union of the others
    Intersect,   // the area common to all inputs
    Exclude,     // the inputs combined in turn by exclusive or
};

inline constexpr std::size_t kMostCombinedPaths = 500;
inline constexpr double kMostPathCoordinate = 1000000000.0;
inline constexpr std::size_t kMostFlattenPieces = 512;

// Combines the outlines with one operation into closed subpaths, in the inputs' space; edges that lie on an
// input curve become curves again. Empty when nothing remains. Inputs past the 500th are ignored; an input
// with a point that is not finite or beyond 1e9 counts as empty.
geometry::Path combine_paths(PathOp op, const std::vector<FilledPath>& inputs);

// The tolerance curves are flattened within for a set of shapes whose larger extent is `size`.
double combine_tolerance(double size);

// Pieces a segment is flattened into at a tolerance.
std::size_t flatten_piece_count(const geometry::Segment& segment, double tolerance);

}  // namespace layout::model
