#pragma once

#include <string>

typedef struct FT_FaceRec_* FT_Face;
typedef struct hb_font_t hb_font_t;
typedef struct _cairo_font_face cairo_font_face_t;

namespace gui {

// One opened font: FreeType for glyphs, HarfBuzz for shaping, cairo for drawing.
struct FontFace {
    FT_Face ft = nullptr;
    hb_font_t* hb = nullptr;
    cairo_font_face_t* cairo = nullptr;
    std::string family;
    float ascender = 0.8f;  // per em
    float descender = 0.2f;

    FontFace() = default;
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace();
};

}  // namespace gui
