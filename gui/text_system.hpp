#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gui/geometry.hpp"
#include "gui/scene.hpp"
#include "gui/style.hpp"
#include "text_engine/font_collection.hpp"

namespace text_engine {
struct ParagraphInput;
}

namespace gui {

class DrawingFont;
struct FreeTypeLibrary;

struct Font {
    std::shared_ptr<const std::vector<std::string>> families;
    float weight = 400;
    bool italic = false;
};

struct ShapedRun {
    std::shared_ptr<const DrawingFont> face;
    std::vector<Glyph> glyphs;  // x from the line's start
};

struct ShapedLine {
    std::string text;
    float width = 0;
    float ascent = 0;
    float descent = 0;
    std::vector<ShapedRun> runs;  // in visual order
};

struct LaidOutLine {
    ShapedLine shaped;
    float y = 0;  // top of the line box
};

struct TextLayout {
    std::vector<LaidOutLine> lines;
    float line_height = 0;
    Size size;
};

// The UI's text on the text engine: a family list matched per character, then the engine's fallback;
// bidi and script itemisation; single-line widths cached; wrapping at line-break opportunities,
// ellipsis and line clamp.
class TextSystem {
  public:
    // With a fontconfig file the fonts are exactly the ones it lists (tests pin theirs this way).
    static std::shared_ptr<TextSystem> create(
        const std::optional<std::filesystem::path>& fontconfig_file = std::nullopt);
    ~TextSystem();
    TextSystem(const TextSystem&) = delete;
    TextSystem& operator=(const TextSystem&) = delete;

    ShapedLine shape_line(std::string_view text, const Font& font, float size);
    float line_width(std::string_view text, const Font& font, float size);
    // Lays text out in the style's font; wraps at `wrap_width` unless the style says not to.
    TextLayout layout(std::string_view text, const TextStyle& style, std::optional<float> wrap_width,
                      float rem);
    // The same, shared from a cache: elements are rebuilt every frame and lay out the same text again.
    std::shared_ptr<const TextLayout> shared_layout(std::string_view text, const TextStyle& style,
                                                    std::optional<float> wrap_width, float rem);
    // Where each line of a paragraph wrapped at `width` starts, after the first: the same breaks as
    // `layout` makes, found with one shaping and nothing cached, for text too long to keep.
    std::vector<std::size_t> wrap_offsets(std::string_view paragraph, const Font& font, float size,
                                          float width);
    // The family that serves a character of the list, for tests and diagnostics.
    std::string resolved_family(const Font& font, char32_t ch);
    std::size_t cached_widths() const { return widths_.size(); }

  private:
    struct Matched;
    TextSystem(text_engine::FontCollection collection, std::shared_ptr<FreeTypeLibrary> freetype);
    Matched& matched(const Font& font);
    std::size_t family_for(Matched& matched, char32_t ch);
    text_engine::ParagraphInput paragraph_input(std::string_view text, const Font& font, float size);
    std::shared_ptr<const DrawingFont> drawing_font(const text_engine::FontHandle& font);
    TextLayout lay_out(std::string_view text, const TextStyle& style, const Font& font,
                       std::optional<float> wrap_width, float rem);
    ShapedLine truncate(std::string_view text, const Font& font, float size, float width);
    std::vector<std::string> wrap(std::string_view paragraph, const Font& font, float size, float width);

    text_engine::FontCollection collection_;
    std::shared_ptr<FreeTypeLibrary> freetype_;
    std::unordered_map<std::string, std::unique_ptr<Matched>> matched_;
    std::unordered_map<const void*, std::shared_ptr<const DrawingFont>> drawing_fonts_;
    std::unordered_map<std::string, float> widths_;
    std::unordered_map<std::string, ShapedLine> shaped_;
    std::unordered_map<std::string, std::shared_ptr<const TextLayout>> layouts_;
    std::string key_;  // where cache keys are built
};

}  // namespace gui
