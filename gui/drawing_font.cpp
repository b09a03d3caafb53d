#include "gui/drawing_font.hpp"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MULTIPLE_MASTERS_H

#include <vector>

namespace gui {

struct FreeTypeLibrary {
    FT_Library library = nullptr;
    ~FreeTypeLibrary() {
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

// cairo may keep a face in its caches after we let go of it, so the FreeType face, the library and
// the font's bytes go only when cairo drops its last reference.
struct FaceOwner {
    std::shared_ptr<FreeTypeLibrary> library;
    text_engine::FontHandle font;
    FT_Face face = nullptr;
};

const cairo_user_data_key_t owner_key{};

void release_owner(void* data) {
    auto* owner = static_cast<FaceOwner*>(data);
    FT_Done_Face(owner->face);
    delete owner;
}

}  // namespace

std::shared_ptr<FreeTypeLibrary> open_freetype() {
    auto library = std::make_shared<FreeTypeLibrary>();
    if (FT_Init_FreeType(&library->library) != 0) return nullptr;
    return library;
}

std::shared_ptr<const DrawingFont> DrawingFont::create(const std::shared_ptr<FreeTypeLibrary>& library,
                                                       const text_engine::FontHandle& font) {
    if (!library || !font || !font->face) return nullptr;
    const auto data = font->face->data();
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library->library, data.data(), static_cast<FT_Long>(data.size()),
                           static_cast<FT_Long>(font->face->index()), &face) != 0) {
        return nullptr;
    }
    const auto coords = font->face->coords();
    if (!coords.empty()) {
        // 2.14 normalised coordinates to FreeType's 16.16.
        std::vector<FT_Fixed> blend(coords.begin(), coords.end());
        for (auto& c : blend) c *= 4;
        FT_Set_Var_Blend_Coordinates(face, static_cast<FT_UInt>(blend.size()), blend.data());
    }
    cairo_font_face_t* cairo = cairo_ft_font_face_create_for_ft_face(face, 0);
    auto* owner = new FaceOwner{library, font, face};
    if (cairo_font_face_set_user_data(cairo, &owner_key, owner, release_owner) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(cairo);
        release_owner(owner);
        return nullptr;
    }
    unsigned synthesis = 0;
    if (font->embolden) synthesis |= CAIRO_FT_SYNTHESIZE_BOLD;
    if (font->skew) synthesis |= CAIRO_FT_SYNTHESIZE_OBLIQUE;
    if (synthesis) cairo_ft_font_face_set_synthesize(cairo, synthesis);
    return std::shared_ptr<const DrawingFont>(new DrawingFont(cairo));
}

DrawingFont::~DrawingFont() {
    cairo_font_face_destroy(cairo_);
}

}  // namespace gui
