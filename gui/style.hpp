#pragma once

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "gui/color.hpp"
#include "gui/geometry.hpp"
#include "gui/layout_style.hpp"
#include "gui/length.hpp"

namespace gui {

// A gradient along a direction given in degrees, 0 pointing up and 90 to the right, as in CSS.
struct LinearGradient {
    float angle = 180;
    Rgba from;
    Rgba to;
    friend bool operator==(const LinearGradient&, const LinearGradient&) = default;
};

using Background = std::variant<Rgba, LinearGradient>;

struct BoxShadow {
    Rgba color;
    Point offset;
    float blur = 0;
    float spread = 0;
    friend bool operator==(const BoxShadow&, const BoxShadow&) = default;
};

enum class CursorStyle : unsigned char {
    Arrow,
    PointingHand,
    IBeam,
    Crosshair,
    ResizeLeftRight,
    ResizeUpDown,
    Grab,
    Grabbing,
    NotAllowed,
    ResizeNwse,  // the diagonal from top-left to bottom-right
    ResizeNesw,
};

enum class TextAlign : unsigned char { Left, Center, Right };

// The family list of a window's root text style, made once and shared by every default style: a
// text element starts from one, and a frame has many.
inline const std::shared_ptr<const std::vector<std::string>>& default_font_families() {
    static const auto families =
        std::make_shared<const std::vector<std::string>>(std::vector<std::string>{"DejaVu Sans"});
    return families;
}

// The text style that children inherit.
struct TextStyle {
    std::shared_ptr<const std::vector<std::string>> families = default_font_families();
    float size = 14;
    std::optional<Length> line_height;  // nothing: 1.3 times the size
    float weight = 400;
    bool italic = false;
    Rgba color{0, 0, 0, 1};
    TextAlign align = TextAlign::Left;
    bool underline = false;
    bool no_wrap = false;
    bool ellipsis = false;
    int line_clamp = 0;  // 0: no limit
    friend bool operator==(const TextStyle&, const TextStyle&) = default;

    float line_height_px(float rem) const {
        if (!line_height) return std::round(size * 1.3f);
        if (line_height->kind == Length::Kind::Percent) return size * line_height->value / 100;
        return line_height->resolve(size, rem).value_or(size * 1.3f);
    }
};

// Changes to the inherited text style; unset fields keep the parent's.
struct TextStyleRefinement {
    std::shared_ptr<const std::vector<std::string>> families;
    std::optional<Length> size;
    std::optional<Length> line_height;
    std::optional<float> weight;
    std::optional<bool> italic;
    std::optional<Rgba> color;
    std::optional<TextAlign> align;
    std::optional<bool> underline;
    std::optional<bool> no_wrap;
    std::optional<bool> ellipsis;
    std::optional<int> line_clamp;

    bool empty() const {
        return !families && !size && !line_height && !weight && !italic && !color && !align && !underline &&
               !no_wrap && !ellipsis && !line_clamp;
    }
    TextStyle apply_to(TextStyle style, float rem) const {
        if (families) style.families = families;
        if (size) style.size = size->resolve(style.size, rem).value_or(style.size);
        if (line_height) style.line_height = line_height;
        if (weight) style.weight = *weight;
        if (italic) style.italic = *italic;
        if (color) style.color = *color;
        if (align) style.align = *align;
        if (underline) style.underline = *underline;
        if (no_wrap) style.no_wrap = *no_wrap;
        if (ellipsis) style.ellipsis = *ellipsis;
        if (line_clamp) style.line_clamp = *line_clamp;
        return style;
    }
};

// What an element draws of its own box.
struct PaintStyle {
    std::optional<Background> background;
    std::optional<Rgba> border_color;
    Corners<float> radii;
    std::vector<BoxShadow> shadows;
    float opacity = 1;
    std::optional<CursorStyle> cursor;
    bool visible = true;  // hidden boxes keep their space
};

// A state's changes to the paint style (hover, active, group hover, focus-visible, drag over).
struct StyleRefinement {
    std::optional<Background> background;
    std::optional<Rgba> border_color;
    std::optional<std::vector<BoxShadow>> shadows;
    std::optional<float> opacity;
    std::optional<CursorStyle> cursor;
    std::optional<Rgba> text_color;

    StyleRefinement&& bg(Background b) && {
        background = b;
        return std::move(*this);
    }
    StyleRefinement&& border(Rgba c) && {
        border_color = c;
        return std::move(*this);
    }
    StyleRefinement&& shadow(std::vector<BoxShadow> s) && {
        shadows = std::move(s);
        return std::move(*this);
    }
    StyleRefinement&& with_opacity(float o) && {
        opacity = o;
        return std::move(*this);
    }
    StyleRefinement&& text(Rgba c) && {
        text_color = c;
        return std::move(*this);
    }
    StyleRefinement&& with_cursor(CursorStyle c) && {
        cursor = c;
        return std::move(*this);
    }

    void apply_to(PaintStyle& style) const {
        if (background) style.background = background;
        if (border_color) style.border_color = border_color;
        if (shadows) style.shadows = *shadows;
        if (opacity) style.opacity = *opacity;
        if (cursor) style.cursor = cursor;
    }
};

inline StyleRefinement style() {
    return {};
}

}  // namespace gui
