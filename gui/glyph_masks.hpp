#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_scaled_font cairo_scaled_font_t;
typedef struct _cairo_font_options cairo_font_options_t;

namespace gui {

class DrawingFont;

// The coverage of single glyphs as cairo renders them, kept between frames so that text is blended
// glyph by glyph without cairo's per-call set-up. Cairo places a glyph's image at its rounded
// position, so a glyph rendered once at a whole-pixel origin looks the same wherever it lands.
class GlyphMasks {
  public:
    struct Mask {
        cairo_surface_t* surface = nullptr;  // none: the glyph draws nothing (a space)
        int origin_x = 0, origin_y = 0;      // where the glyph's origin lies in the mask
        // The surface's coverage bytes, read straight when blending.
        const unsigned char* data = nullptr;
        int width = 0, height = 0, stride = 0;
        // Per row, the columns [first, second) outside which the coverage is 0: a glyph's image has a
        // pixel of room around it, and most rows of a narrow glyph are shorter still.
        std::vector<std::pair<int, int>> rows;
        // The glyph already blended in a colour over a flat background, for text over a plain fill:
        // drawing it is then a copy of its covered pixels. A few pairs are kept, the oldest replaced.
        struct Tinted {
            std::uint32_t colour = 0, background = 0;  // premultiplied
            std::vector<std::uint32_t> pixels;         // width × height
        };
        std::vector<Tinted> tinted;
        std::size_t next_tinted = 0;
    };

    GlyphMasks() = default;
    GlyphMasks(const GlyphMasks&) = delete;
    GlyphMasks& operator=(const GlyphMasks&) = delete;
    ~GlyphMasks();

    // False for fonts whose glyphs carry colours of their own: those are left to cairo.
    bool monochrome(const std::shared_ptr<const DrawingFont>& face, float size,
                    const cairo_font_options_t* options);
    // Only for a face and size that monochrome() accepted.
    Mask& mask(const std::shared_ptr<const DrawingFont>& face, float size, std::uint32_t glyph,
               const cairo_font_options_t* options);

    // Room for one more tinted copy of this many bytes: the copies share a budget of a few
    // megabytes, which starts again with the masks.
    bool take_tinted_bytes(std::size_t bytes);

  private:
    struct Font {
        std::shared_ptr<const DrawingFont> face;  // kept alive while its glyphs are cached
        cairo_scaled_font_t* scaled = nullptr;
        bool monochrome = true;
    };
    struct Key {
        const DrawingFont* face;
        int size;  // in 1/64 pixels
        std::uint32_t glyph;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            const auto face = reinterpret_cast<std::uintptr_t>(k.face);
            return std::hash<std::uint64_t>{}((face * 0x9E3779B97F4A7C15ull) ^
                                              (static_cast<std::uint64_t>(k.size) << 32) ^ k.glyph);
        }
    };

    Font& font(const std::shared_ptr<const DrawingFont>& face, float size,
               const cairo_font_options_t* options);
    void clear();

    std::map<std::pair<const DrawingFont*, int>, Font> fonts_;
    std::unordered_map<Key, Mask, KeyHash> masks_;
    std::size_t tinted_bytes_ = 0;
};

}  // namespace gui
