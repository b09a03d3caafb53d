#pragma once

#include <memory>

#include "text_engine/font_handle.hpp"

typedef struct _cairo_font_face cairo_font_face_t;

namespace gui {

struct FreeTypeLibrary;

// A text engine font as cairo draws it: its bytes rasterised by FreeType, with the font's synthetic
// bold and oblique and its variation coordinates.
class DrawingFont {
  public:
    // None when FreeType does not take the font's bytes.
    static std::shared_ptr<const DrawingFont> create(const std::shared_ptr<FreeTypeLibrary>& library,
                                                     const text_engine::FontHandle& font);
    ~DrawingFont();
    DrawingFont(const DrawingFont&) = delete;
    DrawingFont& operator=(const DrawingFont&) = delete;

    cairo_font_face_t* cairo_face() const { return cairo_; }

  private:
    explicit DrawingFont(cairo_font_face_t* cairo) : cairo_(cairo) {}
    cairo_font_face_t* cairo_;
};

std::shared_ptr<FreeTypeLibrary> open_freetype();

}  // namespace gui
