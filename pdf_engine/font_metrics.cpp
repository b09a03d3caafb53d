#include <hb-ot.h>

#include "pdf_engine/font_embed.hpp"
#include "pdf_engine/font_tables.hpp"
#include "pdf_engine/pdf_page_types.hpp"

namespace pdf_engine {

namespace {

constexpr hb_tag_t tag(const char (&name)[5]) {
    return HB_TAG(name[0], name[1], name[2], name[3]);
}

// Advances in font units at the program's variation coordinates (the default instance when none).
std::vector<float> read_advances(hb_face_t* face, const FontProgram& font, std::uint32_t glyph_count) {
    std::vector<float> advances(glyph_count, 0.0f);
    if (!font.coords.empty()) {
        hb_font_t* instance = hb_font_create(face);
        hb_font_set_var_coords_normalized(instance, font.coords.data(),
                                          static_cast<unsigned>(font.coords.size()));
        for (std::uint32_t g = 0; g < glyph_count; ++g)
            advances[g] = static_cast<float>(hb_font_get_glyph_h_advance(instance, g));
        hb_font_destroy(instance);
        return advances;
    }
    const FontTable hhea(face, tag("hhea")), hmtx(face, tag("hmtx"));
    if (hhea.size() < 36) return advances;
    const std::size_t metrics = hhea.u16(34);
    if (metrics == 0 || hmtx.size() < metrics * 4) return advances;
    for (std::uint32_t g = 0; g < glyph_count; ++g)
        advances[g] = hmtx.u16(4 * std::min<std::size_t>(g, metrics - 1));
    return advances;
}

FontMetrics read_metrics(const FontProgram& font) {
    FontMetrics m;
    const HbFace face = open_face(font);
    if (!face) return m;
    hb_face_t* f = face.get();
    m.usable = true;

    const FontTable head(f, tag("head")), maxp(f, tag("maxp")), post(f, tag("post")), os2(f, tag("OS/2")),
        hhea(f, tag("hhea")), name(f, tag("name")), cff(f, tag("CFF "));
    m.glyph_count = maxp.size() >= 6 ? maxp.u16(4) : 0;
    if (head.size() >= 54) {
        m.bbox = {static_cast<float>(head.i16(36)), static_cast<float>(head.i16(38)),
                  static_cast<float>(head.i16(40)), static_cast<float>(head.i16(42))};
        m.units_per_em = std::max<float>(head.u16(18), 16);
    }
    m.italic_angle =
        post.size() >= 32 ? static_cast<float>(static_cast<std::int32_t>(post.u32(4)) / 65536.0) : 0;
    const bool os2_full = os2.size() >= 78;
    if (os2_full) {
        m.weight = os2.u16(4);
    } else {
        m.weight = head.size() >= 54 && (head.u16(44) & 1) ? 700 : 400;
    }
    if (os2_full && (os2.u16(62) & 0x80)) {
        m.ascent = os2.i16(68);
        m.descent = os2.i16(70);
    } else if (hhea.size() >= 36) {
        m.ascent = hhea.i16(4);
        m.descent = hhea.i16(6);
    }
    if (m.ascent == 0 && m.descent == 0 && os2_full) {
        m.ascent = os2.i16(68);
        m.descent = os2.i16(70);
        if (m.ascent == 0 && m.descent == 0) {
            m.ascent = os2.u16(74);
            m.descent = -static_cast<float>(os2.u16(76));
        }
    }
    m.cap_height = os2.size() >= 90 && os2.u16(0) >= 2 ? os2.i16(88) : m.ascent;
    m.advances = read_advances(f, font, m.glyph_count);
    m.postscript_name = postscript_name(name.bytes);
    m.is_cff = cff.size() > 0;
    return m;
}

}  // namespace

const FontMetrics& font_metrics(PdfResources& resources, std::size_t index) {
    static const FontMetrics unusable;
    if (index < resources.font_metrics.size()) return *resources.font_metrics[index];
    const std::size_t listed = resources.fonts ? resources.fonts->size() : 0;
    // An index beyond the list names no font; no records are made for it.
    if (index >= listed) return unusable;
    while (resources.font_metrics.size() <= index)
        resources.font_metrics.push_back(std::make_shared<const FontMetrics>(
            read_metrics((*resources.fonts)[resources.font_metrics.size()])));
    return *resources.font_metrics[index];
}

}  // namespace pdf_engine
