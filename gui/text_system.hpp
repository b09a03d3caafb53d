#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gui/geometry.hpp"
#include "gui/scene.hpp"
#include "gui/style.hpp"

typedef struct _FcConfig FcConfig;

namespace gui {

// A font file opened for measuring and drawing.
struct FontFace;

struct Font {
    std::shared_ptr<const std::vector<std::string>> families;
    float weight = 400;
    bool italic = false;
};

struct ShapedRun {
    std::shared_ptr<FontFace> face;
    std::vector<Glyph> glyphs;  // x from the line's start
};

struct ShapedLine {
    std::string text;
    float width = 0;
    float ascent = 0;
    float descent = 0;
    std::vector<ShapedRun> runs;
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

// The UI's text: families matched through fontconfig with per-character fallback, shaping with
// HarfBuzz, single-line widths cached, wrapping at spaces, ellipsis and line clamp.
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
    // The family that serves a character of the list, for tests and diagnostics.
    std::string resolved_family(const Font& font, char32_t ch);
    std::size_t cached_widths() const { return widths_.size(); }

  private:
    TextSystem(FcConfig* config);
    struct FaceKey;
    std::shared_ptr<FontFace> open_face(const std::string& path, int index);
    std::vector<std::shared_ptr<FontFace>> faces_for(const Font& font);
    std::shared_ptr<FontFace> fallback_for(const Font& font, char32_t ch);
    ShapedLine truncate(std::string_view text, const Font& font, float size, float width);

    FcConfig* config_;
    void* freetype_;
    std::map<std::pair<std::string, int>, std::shared_ptr<FontFace>> faces_;
    std::unordered_map<std::string, std::vector<std::shared_ptr<FontFace>>> family_faces_;
    std::unordered_map<std::string, std::shared_ptr<FontFace>> fallbacks_;
    std::unordered_map<std::string, float> widths_;
    std::unordered_map<std::string, ShapedLine> shaped_;
};

}  // namespace gui
