#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace layout::model {

// Process colours. Components are stored as given, never clamped.
struct Rgb {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Cmyk {
    float c = 0.0f;
    float m = 0.0f;
    float y = 0.0f;
    float k = 0.0f;
    friend bool operator==(const Cmyk&, const Cmyk&) = default;
};

struct Lab {
    float l = 0.0f;
    float a = 0.0f;
    float b = 0.0f;
    friend bool operator==(const Lab&, const Lab&) = default;
};

struct Gray {
    float v = 0.0f;
    friend bool operator==(const Gray&, const Gray&) = default;
};

using Process = std::variant<Rgb, Cmyk, Lab, Gray>;

// A named ink at a tint, with the process colour that stands in for it.
struct Spot {
    std::string name;
    float tint = 1.0f;
    Process alternate;
    friend bool operator==(const Spot&, const Spot&) = default;
};

using Color = std::variant<Process, Spot>;

// Equality of colours: same kind and model, components equal as floats (so 0 equals -0 and NaN equals
// nothing), spot names byte for byte.
bool eq_color(const Color& a, const Color& b);

struct Swatch {
    std::uint64_t id = 0;
    std::string name;
    Color color;
    bool global = false;
    bool locked = false;
    friend bool operator==(const Swatch&, const Swatch&) = default;
};

struct SwatchGroup {
    std::string name;
    std::vector<Swatch> swatches;
    friend bool operator==(const SwatchGroup&, const SwatchGroup&) = default;
};

struct SwatchBook {
    std::vector<Swatch> swatches;
    std::vector<SwatchGroup> groups;
    std::uint64_t next_id = 0;
    friend bool operator==(const SwatchBook&, const SwatchBook&) = default;
};

// A colour named by swatch id; follows later changes of that swatch.
struct SwatchRef {
    std::uint64_t id = 0;
    friend bool operator==(const SwatchRef&, const SwatchRef&) = default;
};

// Variants in order: Swatch, Color. A swatch reference never equals an inline colour.
using ColorRef = std::variant<SwatchRef, Color>;

enum class GradientKind : std::uint8_t { Linear, Radial };

struct GradientStop {
    float at = 0.0f;
    ColorRef color;
    friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

struct NoPaint {
    friend bool operator==(const NoPaint&, const NoPaint&) = default;
};

struct Solid {
    ColorRef color;
    float tint = 1.0f;
    friend bool operator==(const Solid&, const Solid&) = default;
};

struct Gradient {
    GradientKind kind = GradientKind::Linear;
    float angle = 0.0f;
    std::vector<GradientStop> stops;
    friend bool operator==(const Gradient&, const Gradient&) = default;
};

// Variants in order: None, Solid, Gradient.
using Paint = std::variant<NoPaint, Solid, Gradient>;

// The concrete colour a reference stands for: an inline colour itself, else the first swatch with the id
// in the book's own list, then in each group in order; black (Cmyk 0, 0, 0, 1) when no swatch has it.
Color resolve_swatch_color(const SwatchBook& book, const ColorRef& reference);

// The first swatch with the id in the book's own list, else in the groups in order.
const Swatch* find_swatch_by_id(const SwatchBook& book, std::uint64_t id);

// The id for a new swatch: the larger of the book's counter and one past the highest id in use; the
// counter moves past it.
std::uint64_t next_swatch_id(SwatchBook& book);

// One-line text of a colour; equal texts mean the same kind, model, name and components written the same
// way, so 0 and -0 differ while two NaN components agree.
std::string color_key(const Color& color);

// The nine swatches every new document starts with, in order: Paper, Black, Cyan, Magenta, Yellow, Red,
// Green, Blue, Grey (process Cmyk; Paper and Black locked). Their ids are left at 0 for the caller to assign.
std::vector<Swatch> standard_swatches();

}  // namespace layout::model
