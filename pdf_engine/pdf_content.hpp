#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "layout/model/blend_mode.hpp"
#include "pdf_engine/font_state.hpp"

namespace pdf_engine {

struct FontProgram;

struct PdfPoint {
    double x = 0;
    double y = 0;
};

struct PathSegment {
    enum class Kind : std::uint8_t { MoveTo, LineTo, QuadTo, CubicTo, Close };
    Kind kind = Kind::MoveTo;
    std::array<PdfPoint, 3> points{};
};
using PdfPath = std::vector<PathSegment>;

struct GrayColor {
    float value = 0;
};
struct RgbColor {
    float r = 0, g = 0, b = 0;
};
struct CmykColor {
    float c = 0, m = 0, y = 0, k = 0;
};
struct SpotColor {
    std::string name;
    CmykColor alternate;
    float tint = 1;
};
struct RegistrationColor {};
using PdfColor = std::variant<GrayColor, RgbColor, CmykColor, SpotColor, RegistrationColor>;

struct GradientStop {
    float offset = 0;
    PdfColor color;
};
struct LinearPaint {
    std::vector<GradientStop> stops;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
struct RadialPaint {
    std::vector<GradientStop> stops;
    double cx = 0, cy = 0, radius = 0;
};
using PdfPaint = std::variant<PdfColor, LinearPaint, RadialPaint>;

struct InternalTarget {
    std::uint32_t page = 0;
    double y = 0;
};
using LinkTarget = std::variant<std::string, InternalTarget>;

struct PdfNode;

struct FillNode {
    PdfPath path;
    PdfPaint paint;
};
struct StrokeNode {
    PdfPath path;
    std::vector<double> dash;
    PdfPaint paint;
    double width = 1;
    bool round_cap = false;
};
// One shaped glyph of a run: its position in the run's own space, its id in the font's own numbering
// and the piece of the run's text it stands for (may be empty).
struct GlyphRecord {
    float x = 0;
    float y = 0;
    std::uint16_t glyph = 0;
    std::uint32_t text_start = 0;
    std::uint32_t text_size = 0;
};
struct GlyphRunNode {
    std::vector<GlyphRecord> glyphs;
    std::string text;  // the glyphs' characters, one piece after another
    PdfColor color;
    std::optional<float> skew;  // degrees
    std::size_t font = 0;       // index into the export's font list
    std::array<double, 6> transform{1, 0, 0, 1, 0, 0};
    float size = 0;
    float horizontal_scale = 1;
    bool synthetic_bold = false;
    // Written in render mode 3: text for reading and copying whose glyphs are drawn by other means.
    bool invisible = false;
    // Adds a glyph standing for `characters`.
    void add_glyph(std::uint16_t id, float gx, float gy, std::string_view characters) {
        glyphs.push_back({gx, gy, id, static_cast<std::uint32_t>(text.size()),
                          static_cast<std::uint32_t>(characters.size())});
        text += characters;
    }
    std::string_view text_of(const GlyphRecord& glyph) const {
        return std::string_view(text).substr(glyph.text_start, glyph.text_size);
    }
};
struct ImageNode {
    std::array<double, 6> transform{1, 0, 0, 1, 0, 0};
    std::size_t image = 0;
};
struct GroupNode {
    std::vector<PdfNode> children;
    std::optional<PdfPath> clip;
    float opacity = 1;
    layout::model::BlendMode blend = layout::model::BlendMode::Normal;
};
struct LinkNode {
    LinkTarget target;
    std::array<double, 4> rect{};
};

struct PdfNode {
    std::variant<FillNode, StrokeNode, GlyphRunNode, ImageNode, GroupNode, LinkNode> kind;
};

struct GraphicsStateKey {
    std::uint32_t fill_alpha = 1000;
    std::uint32_t stroke_alpha = 1000;
    layout::model::BlendMode blend = layout::model::BlendMode::Normal;
    bool operator==(const GraphicsStateKey&) const = default;
};
struct SeparationRecord {
    std::string name;
    CmykColor alternate;
};
enum class ShadingKind : std::uint8_t { Radial = 0, Linear = 1 };
struct ShadingRecord {
    std::vector<GradientStop> stops;
    std::array<float, 6> coords{};
    ShadingKind kind = ShadingKind::Radial;
    // From the coordinates' space to the default space of the stream that paints the pattern: a pattern
    // ignores the content's own "cm", so a page's shading needs the page's flip; a form's space is already
    // the flipped one where the form is drawn.
    std::array<float, 6> matrix{1, 0, 0, 1, 0, 0};
};

// The resources one content stream names, each list in first-use order without repeats.
struct ResourceUsage {
    std::vector<std::size_t> fonts, images, graphics_states, separations, shadings, forms;
};

struct FormRecord {
    std::string content;
    ResourceUsage usage;
    std::array<double, 4> bbox{-1000000, -1000000, 1000000, 1000000};
};

struct LinkRecord {
    std::array<double, 4> rect{};
    LinkTarget target;
};

// Resources collected over a whole export; names are a prefix and the index in these lists.
struct PdfResources {
    std::vector<GraphicsStateKey> graphics_states;
    std::vector<SeparationRecord> separations;
    std::vector<ShadingRecord> shadings;
    std::vector<FormRecord> forms;
    std::size_t picture_count = 0;
    // The export's font list (not owned); glyph runs name fonts by their index in it.
    const std::vector<FontProgram>* fonts = nullptr;
    // One record per font index up to the highest asked for, made in index order; shared with the
    // resources of pages written on other threads.
    std::vector<std::shared_ptr<const FontMetrics>> font_metrics;
    // The glyphs each used font showed, by font index.
    std::map<std::size_t, FontSubset> font_subsets;
};

// The text state a content stream holds between glyph runs, so that runs in a row share one text object
// and repeat nothing the reader already has. Colours, font and leading are graphics state: a group's
// Q brings back what its q saved.
struct TextState {
    bool open = false;        // inside BT ... ET
    bool positioned = false;  // the line matrix below is the reader's
    std::optional<std::size_t> font;
    std::string fill, stroke, line_width, leading;  // the operators last written for them
    std::uint8_t render_mode = 0;                   // 2 for synthetic bold, 3 for invisible text
    std::array<float, 4> linear{};                  // the text line matrix as written
    double x = 0, y = 0;                            // and its origin as a reader computes it
};

void write_page_content(PdfResources& resources, std::string& content, ResourceUsage& usage,
                        const std::vector<PdfNode>& nodes, std::vector<LinkRecord>& links,
                        unsigned depth = 0);
void set_paint(PdfResources& resources, std::string& content, ResourceUsage& usage, const PdfPaint& paint,
               bool stroke);
void set_color(PdfResources& resources, std::string& content, ResourceUsage& usage, const PdfColor& color,
               bool stroke);
void write_path(std::string& content, const PdfPath& segments);
std::size_t separation_index(PdfResources& resources, const std::string& name, const CmykColor& alternate);
std::size_t graphics_state_index(PdfResources& resources, const GraphicsStateKey& key);

}  // namespace pdf_engine
