#include "text_engine/glyph_outline.hpp"

#include <hb.h>

namespace text_engine {

std::optional<std::uint16_t> glyph_for_char(const FontHandle& font, std::uint32_t ch) {
    if (!font || !font->face->has_tables()) return std::nullopt;
    hb_codepoint_t glyph = 0;
    if (!hb_font_get_nominal_glyph(font->face->hb_font(), ch, &glyph) || glyph == 0 || glyph > 0xFFFF) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(glyph);
}

void PathPen::move_to(float x, float y) {
    path_.emplace_back(geometry::MoveTo{map(x, y)});
}
void PathPen::line_to(float x, float y) {
    path_.emplace_back(geometry::LineTo{map(x, y)});
}
void PathPen::quad_to(float cx, float cy, float x, float y) {
    path_.emplace_back(geometry::QuadTo{map(cx, cy), map(x, y)});
}
void PathPen::cubic_to(float c1x, float c1y, float c2x, float c2y, float x, float y) {
    path_.emplace_back(geometry::CurveTo{map(c1x, c1y), map(c2x, c2y), map(x, y)});
}
void PathPen::close() {
    path_.emplace_back(geometry::ClosePath{});
}

namespace {

struct DrawState {
    PathPen* pen = nullptr;
    bool any = false;
};

void on_move(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*) {
    auto* s = static_cast<DrawState*>(data);
    s->pen->move_to(x, y);
    s->any = true;
}
void on_line(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*) {
    static_cast<DrawState*>(data)->pen->line_to(x, y);
}
void on_quad(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float cx, float cy, float x, float y, void*) {
    static_cast<DrawState*>(data)->pen->quad_to(cx, cy, x, y);
}
void on_cubic(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float c1x, float c1y, float c2x, float c2y,
              float x, float y, void*) {
    static_cast<DrawState*>(data)->pen->cubic_to(c1x, c1y, c2x, c2y, x, y);
}
void on_close(hb_draw_funcs_t*, void* data, hb_draw_state_t*, void*) {
    static_cast<DrawState*>(data)->pen->close();
}

hb_draw_funcs_t* draw_funcs() {
    static hb_draw_funcs_t* funcs = [] {
        hb_draw_funcs_t* f = hb_draw_funcs_create();
        hb_draw_funcs_set_move_to_func(f, on_move, nullptr, nullptr);
        hb_draw_funcs_set_line_to_func(f, on_line, nullptr, nullptr);
        hb_draw_funcs_set_quadratic_to_func(f, on_quad, nullptr, nullptr);
        hb_draw_funcs_set_cubic_to_func(f, on_cubic, nullptr, nullptr);
        hb_draw_funcs_set_close_path_func(f, on_close, nullptr, nullptr);
        hb_draw_funcs_make_immutable(f);
        return f;
    }();
    return funcs;
}

}  // namespace

bool draw_glyph_outline(const FontFace& face, std::uint32_t glyph, PathPen& pen) {
    if (!face.has_tables()) return false;
    DrawState state{&pen, false};
    // The face's font object is scaled to units per em, so the outline comes in font units, unhinted.
    hb_font_get_glyph_shape(face.hb_font(), glyph, draw_funcs(), &state);
    return state.any;
}

}  // namespace text_engine
