#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "geometry/affine.hpp"
#include "geometry/path.hpp"
#include "geometry/point.hpp"
#include "geometry/rect.hpp"
#include "layout/model/blend_mode.hpp"
#include "layout/model/color.hpp"
#include "layout/model/extra.hpp"
#include "layout/model/ids.hpp"
#include "layout/model/insets.hpp"
#include "layout/model/vertical_align.hpp"

namespace layout::model {

using geometry::Affine;
using geometry::PathElement;
using geometry::Point;
using geometry::Rect;

struct Item;

// Text set along the frame's outline instead of inside it.
struct PathText {
    double start = 0.0;  // fraction 0..1 of the outline's length
    bool flip = false;
    double shift = 0.0;
    friend bool operator==(const PathText&, const PathText&) = default;
};

struct TextFrame {
    Id story = 0;
    std::uint16_t columns = 1;
    double gutter = 12.0;
    VerticalAlign vertical = VerticalAlign::Top;
    bool auto_height = false;
    bool balance = false;
    std::optional<PathText> path;
    friend bool operator==(const TextFrame&, const TextFrame&) = default;
};

enum class ImageFit : std::uint8_t { Manual, FillProportionally, FitProportionally, Center, Stretch };

struct ImageFrame {
    std::optional<Id> asset;  // none: an empty picture frame
    ImageFit fit = ImageFit::Manual;
    Point offset;        // for Manual: picture's top-left relative to the top-left of the bounds
    double scale = 1.0;  // for Manual: points per picture pixel
    friend bool operator==(const ImageFrame&, const ImageFrame&) = default;
};

struct Rectangle {
    friend bool operator==(const Rectangle&, const Rectangle&) = default;
};
struct Ellipse {
    friend bool operator==(const Ellipse&, const Ellipse&) = default;
};
// Outlines clamp sides to 3..100 and star_inset to 0..0.99 when they are built; the record keeps what was
// set.
struct Polygon {
    std::uint16_t sides = 0;
    double star_inset = 0.0;
    friend bool operator==(const Polygon&, const Polygon&) = default;
};
struct Line {
    friend bool operator==(const Line&, const Line&) = default;
};
// A free path in the item's coordinates.
struct Path {
    std::vector<PathElement> elements;
    friend bool operator==(const Path&, const Path&) = default;
};

// Variants in order: Rectangle, Ellipse, Polygon, Line, Path.
using Shape = std::variant<Rectangle, Ellipse, Polygon, Line, Path>;

struct Group {
    std::vector<Item> items;  // in stacking order; the children keep their own ids
    friend bool operator==(const Group&, const Group&) = default;
};

// Variants in order: Text, Image, Shape, Group.
using ItemKind = std::variant<TextFrame, ImageFrame, Shape, Group>;

struct UrlLink {
    std::string url;
    friend bool operator==(const UrlLink&, const UrlLink&) = default;
};
struct PageLink {
    std::uint64_t index = 0;  // from 0, into Document::pages
    friend bool operator==(const PageLink&, const PageLink&) = default;
};

// Variants in order: Url, Page.
using Link = std::variant<UrlLink, PageLink>;

// A link entered as text: a whole number n from 1 to the page count names page n - 1, anything else is a URL.
Link link_from_text(std::string_view text, std::size_t page_count);

// Where a picture of `width` by `height` pixels (each taken as at least 1 point) lies in a frame with these
// bounds, in item coordinates.
Rect picture_placement(const ImageFrame& frame, const Rect& bounds, std::uint32_t width,
                       std::uint32_t height);

enum class DashStyle : std::uint8_t { Solid, Dashed, Dotted, Striped };
enum class Arrowhead : std::uint8_t { None, Triangle, Open, Circle, Bar };
enum class WrapMode : std::uint8_t { None, BoundingBox, Contour, Jump };

struct Stroke {
    Paint paint;
    double width = 1.0;
    DashStyle dash = DashStyle::Solid;
    Arrowhead start = Arrowhead::None;
    Arrowhead end = Arrowhead::None;
    friend bool operator==(const Stroke&, const Stroke&) = default;
};

struct Wrap {
    WrapMode mode = WrapMode::None;
    Insets offset;
    friend bool operator==(const Wrap&, const Wrap&) = default;
};

struct Shadow {
    bool on = false;
    double x = 0.0;
    double y = 0.0;
    double blur = 0.0;
    ColorRef color;
    float opacity = 1.0f;
    friend bool operator==(const Shadow&, const Shadow&) = default;
};

struct Fade {
    bool on = false;
    float start = 1.0f;
    float end = 0.0f;
    double angle = 0.0;
    friend bool operator==(const Fade&, const Fade&) = default;
};

// An item's own look; every unset field comes from the object style chain and then the defaults.
struct Appearance {
    std::optional<Paint> fill;
    std::optional<Stroke> stroke;
    std::optional<double> corner_radius;
    std::optional<float> opacity;
    std::optional<BlendMode> blend;
    std::optional<Wrap> wrap;
    std::optional<Insets> inset;
    std::optional<Shadow> shadow;
    std::optional<double> feather;
    std::optional<Fade> fade;
    friend bool operator==(const Appearance&, const Appearance&) = default;
};

struct Item {
    Id id = 0;
    std::string name;
    Id layer = 0;
    ItemKind kind;
    Rect bounds;       // in the item's own coordinates, before `transform`
    Affine transform;  // item coordinates to those of its page or template side
    std::optional<Shape> frame_shape;
    std::optional<std::string> style;  // object style id
    Appearance appearance;
    bool locked = false;
    bool hidden = false;
    std::optional<Link> link;
    std::optional<Id> overrides;  // on a page: the template item this item replaces there
    Extra extra;
    friend bool operator==(const Item&, const Item&) = default;
};

inline Item clone_item(const Item& item) {
    return item;
}

// The payload of an item when it has that kind; none otherwise.
inline const TextFrame* as_text_frame(const Item& item) {
    return std::get_if<TextFrame>(&item.kind);
}
inline TextFrame* as_text_frame(Item& item) {
    return std::get_if<TextFrame>(&item.kind);
}
inline const ImageFrame* as_image_frame(const Item& item) {
    return std::get_if<ImageFrame>(&item.kind);
}
inline const Group* as_group(const Item& item) {
    return std::get_if<Group>(&item.kind);
}
inline Group* as_group(Item& item) {
    return std::get_if<Group>(&item.kind);
}

}  // namespace layout::model
