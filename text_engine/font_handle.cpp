#include "text_engine/font_handle.hpp"

#include <hb-ot.h>

#include <algorithm>
#include <cmath>

namespace text_engine {
namespace {

// MVAR delta of a metric at the instance's coordinates (0 for a plain face).
float mvar(const FontFace& face, hb_ot_metrics_tag_t tag) {
    if (face.coords().empty()) return 0.0f;
    return hb_ot_metrics_get_variation(face.hb_font(), tag);
}

}  // namespace

FaceMetrics compute_face_metrics(const FontFace& face) {
    FaceMetrics m;
    Bytes head = face.table(make_tag("head"));
    Bytes hhea = face.table(make_tag("hhea"));
    Bytes os2 = face.table(make_tag("OS/2"));
    Bytes post = face.table(make_tag("post"));
    float upem = static_cast<float>(read_u16(head, 18).value_or(0));
    if (upem < 17.0f) upem = 16.0f;
    m.units_per_em = upem;

    float typo_asc = 0, typo_desc = 0, typo_gap = 0;
    bool has_typo = os2.size() >= 74;
    if (has_typo) {
        typo_asc = static_cast<float>(*read_i16(os2, 68)) + mvar(face, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER);
        typo_desc =
            static_cast<float>(*read_i16(os2, 70)) + mvar(face, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER);
        typo_gap = static_cast<float>(*read_i16(os2, 72)) + mvar(face, HB_OT_METRICS_TAG_HORIZONTAL_LINE_GAP);
    }
    bool use_typo = has_typo && (read_u16(os2, 62).value_or(0) & (1u << 7)) != 0;
    bool has_hhea = hhea.size() >= 10;
    float hhea_asc = 0, hhea_desc = 0, hhea_gap = 0;
    if (has_hhea) {
        hhea_asc = static_cast<float>(*read_i16(hhea, 4)) + mvar(face, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER);
        hhea_desc =
            static_cast<float>(*read_i16(hhea, 6)) + mvar(face, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER);
        hhea_gap = static_cast<float>(*read_i16(hhea, 8)) + mvar(face, HB_OT_METRICS_TAG_HORIZONTAL_LINE_GAP);
    }
    bool has_win = os2.size() >= 78;
    float asc = 0, desc = 0, gap = 0;
    if (use_typo) {
        asc = typo_asc, desc = typo_desc, gap = typo_gap;
    } else if (has_hhea && (hhea_asc != 0 || hhea_desc != 0)) {
        asc = hhea_asc, desc = hhea_desc, gap = hhea_gap;
    } else if (has_typo && (typo_asc != 0 || typo_desc != 0)) {
        asc = typo_asc, desc = typo_desc, gap = typo_gap;
    } else if (has_win) {
        asc =
            static_cast<float>(*read_u16(os2, 74)) + mvar(face, HB_OT_METRICS_TAG_HORIZONTAL_CLIPPING_ASCENT);
        desc = static_cast<float>(*read_u16(os2, 76)) +
               mvar(face, HB_OT_METRICS_TAG_HORIZONTAL_CLIPPING_DESCENT);
        gap = 0;
    } else if (has_hhea) {
        asc = hhea_asc, desc = hhea_desc, gap = hhea_gap;
    } else {
        asc = 0.8f * upem, desc = 0.2f * upem, gap = 0;
    }
    m.ascent = std::fabs(asc);
    m.descent = std::fabs(desc);
    m.line_gap = std::max(gap, 0.0f);

    // OS/2 version 2 and later carry the cap height and x-height.
    if (os2.size() >= 90 && read_u16(os2, 0).value_or(0) >= 2) {
        m.x_height = static_cast<float>(*read_i16(os2, 86)) + mvar(face, HB_OT_METRICS_TAG_X_HEIGHT);
        m.cap_height = static_cast<float>(*read_i16(os2, 88)) + mvar(face, HB_OT_METRICS_TAG_CAP_HEIGHT);
    } else {
        m.cap_height = 0.9f * m.ascent;
        m.x_height = 0.6f * m.ascent;
    }
    if (post.size() >= 12) {
        m.underline_position =
            static_cast<float>(*read_i16(post, 8)) + mvar(face, HB_OT_METRICS_TAG_UNDERLINE_OFFSET);
        m.underline_thickness =
            static_cast<float>(*read_i16(post, 10)) + mvar(face, HB_OT_METRICS_TAG_UNDERLINE_SIZE);
    } else {
        m.underline_position = -0.1f * upem;
        m.underline_thickness = 0.05f * upem;
    }
    bool has_os2_scripts = os2.size() >= 30;
    if (has_os2_scripts) {
        m.strikeout_thickness =
            static_cast<float>(*read_i16(os2, 26)) + mvar(face, HB_OT_METRICS_TAG_STRIKEOUT_SIZE);
        m.strikeout_position =
            static_cast<float>(*read_i16(os2, 28)) + mvar(face, HB_OT_METRICS_TAG_STRIKEOUT_OFFSET);
    } else {
        m.strikeout_position = 0.3f * upem;
        m.strikeout_thickness = 0.05f * upem;
    }
    m.underline_thickness = std::max(m.underline_thickness, 1.0f);
    m.strikeout_thickness = std::max(m.strikeout_thickness, 1.0f);
    if (has_os2_scripts) {
        float sub_size =
            static_cast<float>(*read_i16(os2, 12)) + mvar(face, HB_OT_METRICS_TAG_SUBSCRIPT_EM_Y_SIZE);
        float sub_offset =
            static_cast<float>(*read_i16(os2, 16)) + mvar(face, HB_OT_METRICS_TAG_SUBSCRIPT_EM_Y_OFFSET);
        float sup_size =
            static_cast<float>(*read_i16(os2, 20)) + mvar(face, HB_OT_METRICS_TAG_SUPERSCRIPT_EM_Y_SIZE);
        float sup_offset =
            static_cast<float>(*read_i16(os2, 24)) + mvar(face, HB_OT_METRICS_TAG_SUPERSCRIPT_EM_Y_OFFSET);
        if (sup_size > 0) {
            m.superscript_size = sup_size / upem;
            m.superscript_offset = sup_offset / upem;
        }
        if (sub_size > 0) {
            m.subscript_size = sub_size / upem;
            m.subscript_offset = std::fabs(sub_offset) / upem;
        }
    }
    return m;
}

FontHandle new_font_handle(FacePtr face, std::string family_name, std::optional<float> skew,
                           std::uint64_t source_id, std::uint32_t face_index, bool embolden) {
    auto handle = std::make_shared<FontHandleData>();
    handle->metrics = compute_face_metrics(*face);
    handle->face = std::move(face);
    handle->family_name = std::move(family_name);
    handle->skew = skew;
    handle->source_id = source_id;
    handle->face_index = face_index;
    handle->embolden = embolden;
    return handle;
}

}  // namespace text_engine
