#pragma once

namespace layout::model {

// Distances on the four sides of a box, used for bleed, slug, text insets and wrap offsets.
struct Insets {
    double top = 0.0;
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    friend bool operator==(const Insets&, const Insets&) = default;

    static Insets all(double v) { return {v, v, v, v}; }
};

// Page margins; `inside` lies on the spine side of a page, `outside` on the far side.
struct Margins {
    double top = 0.0;
    double bottom = 0.0;
    double inside = 0.0;
    double outside = 0.0;
    friend bool operator==(const Margins&, const Margins&) = default;

    static Margins all(double v) { return {v, v, v, v}; }
};

}  // namespace layout::model
