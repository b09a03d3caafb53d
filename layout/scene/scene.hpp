#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "geometry/affine.hpp"
#include "geometry/path.hpp"
#include "geometry/rect.hpp"
#include "layout/model/blend_mode.hpp"
#include "layout/model/color.hpp"
#include "text_engine/font_handle.hpp"

namespace layout::scene {

using geometry::Affine;
using geometry::Path;
using geometry::Point;
using geometry::Rect;
using model::Color;

inline constexpr std::size_t kMostGradientStops = 64;

struct SceneStop {
    float offset = 0.0f;
    Color color;
    friend bool operator==(const SceneStop&, const SceneStop&) = default;
};

struct SolidPaint {
    Color color;
    friend bool operator==(const SolidPaint&, const SolidPaint&) = default;
};

// Linear from start to end; radial centred on start with the radius |end - start|. Page coordinates.
struct GradientPaint {
    std::vector<SceneStop> stops;
    Point start;
    Point end;
    bool radial = false;
    friend bool operator==(const GradientPaint&, const GradientPaint&) = default;
};

using ScenePaint = std::variant<SolidPaint, GradientPaint>;

struct SceneStroke {
    std::vector<double> dashes;  // dash, gap, ... from offset 0; empty: solid
    ScenePaint paint;
    double width = 1.0;
    bool round_caps = false;
    friend bool operator==(const SceneStroke&, const SceneStroke&) = default;
};

// A drawn glyph: its id and place. The characters it stands for (the first glyph of a cluster stands for
// the cluster, the others for none) are a piece of its run's `text`, so a glyph holds no string of its own.
struct SceneGlyph {
    std::uint32_t glyph = 0;
    float x = 0.0f;
    float y = 0.0f;
    std::uint32_t text_start = 0;
    std::uint32_t text_size = 0;
    friend bool operator==(const SceneGlyph&, const SceneGlyph&) = default;
};

struct PathNode {
    Path path;
    std::optional<SceneStroke> stroke;
    std::optional<ScenePaint> fill;
    friend bool operator==(const PathNode&, const PathNode&) = default;
};

struct GlyphRunNode {
    std::vector<SceneGlyph> glyphs;
    std::string text;  // the glyphs' characters, one piece after another
    Color color;
    text_engine::FontHandle font;
    Affine transform;
    float font_size = 12.0f;
    float horizontal_scale = 1.0f;
    // Adds a glyph standing for `characters`.
    void add_glyph(std::uint32_t id, float gx, float gy, std::string_view characters) {
        glyphs.push_back({id, gx, gy, static_cast<std::uint32_t>(text.size()),
                          static_cast<std::uint32_t>(characters.size())});
        text += characters;
    }
    std::string_view text_of(const SceneGlyph& glyph) const {
        return std::string_view(text).substr(glyph.text_start, glyph.text_size);
    }
    friend bool operator==(const GlyphRunNode&, const GlyphRunNode&) = default;
};

using PictureData = std::shared_ptr<const std::vector<std::uint8_t>>;

struct PictureNode {
    std::optional<Path> clip;
    PictureData bytes;
    std::uint64_t length = 0;
    std::uint64_t picture_id = 0;
    std::uint32_t pixel_width = 0;
    std::uint32_t pixel_height = 0;
    Affine placement;  // the unit square onto the picture's place
    friend bool operator==(const PictureNode&, const PictureNode&) = default;
};

struct UrlTarget {
    std::string url;
    friend bool operator==(const UrlTarget&, const UrlTarget&) = default;
};
struct PageTarget {
    std::uint64_t index = 0;
    friend bool operator==(const PageTarget&, const PageTarget&) = default;
};
using LinkTarget = std::variant<UrlTarget, PageTarget>;

struct LinkNode {
    LinkTarget target;
    Rect area;
    friend bool operator==(const LinkNode&, const LinkNode&) = default;
};

struct GroupNode;

// Path, glyph run, picture, group or link; every node in page coordinates.
using SceneNode = std::variant<PathNode, GlyphRunNode, PictureNode, GroupNode, LinkNode>;

struct GroupNode {
    std::vector<SceneNode> children;
    std::optional<Path> clip;
    float opacity = 1.0f;
    model::BlendMode blend = model::BlendMode::Normal;
    friend bool operator==(const GroupNode&, const GroupNode&) = default;
};

struct PageScene {
    std::vector<SceneNode> nodes;
    std::uint64_t page_index = 0;
    double width = 0.0;
    double height = 0.0;
    Rect bleed_box;
    friend bool operator==(const PageScene&, const PageScene&) = default;
};

using SharedPageScene = std::shared_ptr<const PageScene>;

// Nodes are values: a copy is deep, except for font handles and picture bytes, which are shared.
inline SceneNode copy_node(const SceneNode& node) {
    return node;
}

}  // namespace layout::scene
