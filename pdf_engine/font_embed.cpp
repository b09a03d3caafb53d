#include "pdf_engine/font_embed.hpp"

#include <hb-ot.h>
#include <hb-subset.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"
#include "pdf_engine/empty_outlines.hpp"
#include "pdf_engine/font_cff.hpp"
#include "pdf_engine/font_tables.hpp"
#include "pdf_engine/pdf_object_writer.hpp"
#include "pdf_engine/pdf_page_types.hpp"

namespace pdf_engine {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void hex4(std::string& out, std::uint16_t value) {
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 15];
}

// The user-space value of an axis whose normalised coordinate (2.14, after avar) is `target`: the
// subsetter pins axes by user values, and avar maps are monotonic, so a bisection finds it.
float user_value(hb_face_t* face, const hb_ot_var_axis_info_t& axis, unsigned axis_count, int target) {
    float low = axis.min_value, high = axis.max_value;
    std::vector<int> coords(axis_count);
    auto normalised = [&](float value) {
        const hb_variation_t variation{axis.tag, value};
        hb_ot_var_normalize_variations(face, &variation, 1, coords.data(), axis_count);
        return coords[axis.axis_index];
    };
    if (target <= normalised(low)) return low;
    if (target >= normalised(high)) return high;
    for (int i = 0; i < 40; ++i) {
        const float middle = (low + high) / 2;
        const int at = normalised(middle);
        if (at == target) return middle;
        (at < target ? low : high) = middle;
    }
    return (low + high) / 2;
}

void pin_axes(hb_subset_input_t* input, hb_face_t* face, const std::vector<int>& coords) {
    const unsigned count = hb_ot_var_get_axis_count(face);
    std::vector<hb_ot_var_axis_info_t> axes(count);
    unsigned got = count;
    hb_ot_var_get_axis_infos(face, 0, &got, axes.data());
    for (unsigned i = 0; i < got; ++i) {
        const int coord = axes[i].axis_index < coords.size() ? coords[axes[i].axis_index] : 0;
        if (coord == 0) {
            hb_subset_input_pin_axis_to_default(input, face, axes[i].tag);
        } else {
            hb_subset_input_pin_axis_location(input, face, axes[i].tag,
                                              user_value(face, axes[i], count, coord));
        }
    }
}

void write_cid_system_info(PdfObjectWriter& writer, std::string_view ordering) {
    writer.begin_dict();
    writer.key("Registry").byte_string("Adobe");
    writer.key("Ordering").byte_string(ordering);
    writer.key("Supplement").integer(0);
    writer.end_dict();
}

// Widths by glyph id, the subset keeping the font's numbering: each run of consecutive ids as
// "first [w ...]".
void write_widths(PdfObjectWriter& writer, const FontMetrics& metrics, const GlyphRemapper& remapper,
                  float scale) {
    std::vector<std::uint16_t> ids = remapper.old_ids();
    std::sort(ids.begin(), ids.end());
    writer.begin_array();
    for (std::size_t i = 0; i < ids.size();) {
        writer.integer(ids[i]).begin_array();
        std::size_t j = i;
        do {
            const std::uint16_t id = ids[j];
            writer.number(id < metrics.glyph_count && id < metrics.advances.size()
                              ? metrics.advances[id] * scale
                              : 0.0f);
            ++j;
        } while (j < ids.size() && ids[j] == ids[j - 1] + 1);
        writer.end_array();
        i = j;
    }
    writer.end_array();
}

// The content names glyphs of a CFF font by their ids; a CID-keyed CFF program selects glyphs by CID
// through its charset, so every used glyph's CID must equal its id, or the text would show other
// glyphs.
bool cids_are_glyph_ids(const std::string& program, const GlyphRemapper& remapper) {
    hb_blob_t* blob = hb_blob_create(program.data(), static_cast<unsigned>(program.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    bool matches = true;
    {
        const FontTable cff(face, HB_TAG('C', 'F', 'F', ' '));
        if (const auto cids = cff_glyph_cids(cff.bytes)) {
            for (std::uint16_t id : remapper.old_ids())
                matches = matches && (id >= cids->size() || (*cids)[id] == id);
        }
    }
    hb_face_destroy(face);
    return matches;
}

}  // namespace

std::uint16_t GlyphRemapper::hand_out(std::uint16_t old_id) {
    // Grown to the highest id asked for: a page's own subset is small and made often.
    if (old_id >= new_ids_.size())
        new_ids_.resize(std::max<std::size_t>(old_id + 1u, 2 * new_ids_.size()), 0);
    std::uint32_t& slot = new_ids_[old_id];
    if (slot == 0) {
        old_ids_.push_back(old_id);
        slot = static_cast<std::uint32_t>(old_ids_.size());
    }
    return static_cast<std::uint16_t>(slot - 1);
}

std::optional<std::string> subset_font(const FontProgram& font, const GlyphRemapper& remapper) {
    const HbFace face = open_face(font);
    if (!face) return std::nullopt;
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (!input) return std::nullopt;
    hb_set_t* glyphs = hb_subset_input_glyph_set(input);
    for (std::uint16_t id : remapper.old_ids()) hb_set_add(glyphs, id);
    hb_set_add(glyphs, 0);
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS);
    // Every variable font is embedded as the one instance its text uses (the default one without
    // coordinates): PDF readers do not apply font variations.
    if (hb_ot_var_get_axis_count(face.get()) > 0) pin_axes(input, face.get(), font.coords);
    const bool outlines = has_outlines(face.get());
    if (!outlines) drop_bitmap_tables(input);
    hb_face_t* subset = hb_subset_or_fail(face.get(), input);
    hb_subset_input_destroy(input);
    if (!subset) return std::nullopt;
    if (!outlines) {
        std::optional<std::string> program = with_empty_outlines(subset);
        hb_face_destroy(subset);
        return program;
    }
    hb_blob_t* blob = hb_face_reference_blob(subset);
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    std::optional<std::string> out;
    if (data && length > 0) out.emplace(data, length);
    hb_blob_destroy(blob);
    hb_face_destroy(subset);
    return out;
}

std::string subset_tag(const GlyphRemapper& remapper) {
    std::uint32_t h = 2166136261u;
    for (std::uint16_t g : remapper.old_ids()) h = (h ^ g) * 16777619u;
    std::string tag(6, 'A');
    for (unsigned k = 0; k < 6; ++k) tag[k] = static_cast<char>('A' + ((h >> (5 * k)) % 26));
    return tag;
}

std::string to_unicode_cmap(const FontSubset& subset) {
    std::string out =
        "%!PS-Adobe-3.0 Resource-CMap\n"
        "%%DocumentNeededResources: procset CIDInit\n"
        "%%IncludeResource: procset CIDInit\n"
        "%%BeginResource: CMap Custom\n"
        "%%Title: (Custom Adobe UCS 0)\n"
        "%%Version: 1\n"
        "%%EndComments\n"
        "/CIDInit /ProcSet findresource begin\n"
        "12 dict begin\n"
        "begincmap\n"
        "/CIDSystemInfo 3 dict dup begin\n"
        "    /Registry (Adobe) def\n"
        "    /Ordering (UCS) def\n"
        "    /Supplement 0 def\n"
        "end def\n"
        "/CMapName /Custom def\n"
        "/CMapVersion 1 def\n"
        "/CMapType 0 def\n"
        "/WMode 0 def\n"
        "1 begincodespacerange\n"
        "<0000> <FFFF>\n"
        "endcodespacerange\n";
    std::size_t left = subset.texts.size();
    std::size_t in_block = 0;
    for (const auto& [id, text] : subset.texts) {
        if (in_block == 0) out += std::to_string(std::min<std::size_t>(left, 100)) + " beginbfchar\n";
        out += '<';
        hex4(out, id);
        out += "> <";
        for (std::size_t pos = 0; pos < text.size();) {
            const char32_t cp = base::utf8::next(text, pos);
            if (cp >= 0x10000) {
                hex4(out, static_cast<std::uint16_t>(0xD800 + ((cp - 0x10000) >> 10)));
                hex4(out, static_cast<std::uint16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
            } else {
                hex4(out, static_cast<std::uint16_t>(cp));
            }
        }
        out += ">\n";
        --left;
        if (++in_block == 100 || left == 0) {
            out += "endbfchar\n";
            in_block = 0;
        }
    }
    out +=
        "endcmap\n"
        "CMapName currentdict /CMap defineresource pop\n"
        "end\n"
        "end\n"
        "%%EndResource\n"
        "%%EOF";
    return out;
}

std::expected<void, PdfExportError> embed_fonts(PdfResources& resources, PdfObjectWriter& writer,
                                                std::span<const std::int32_t> font_numbers) {
    // Each font is cut down, compressed and mapped on the pool; the objects follow in font order.
    struct Embedded {
        std::size_t index = 0;
        const FontSubset* subset = nullptr;
        const FontMetrics* metrics = nullptr;
        std::optional<std::string> program;
        std::string packed;
        std::string cmap;
    };
    std::vector<Embedded> fonts;
    for (const auto& [index, subset] : resources.font_subsets)
        fonts.push_back({index, &subset, &font_metrics(resources, index), std::nullopt, {}, {}});
    tbb::parallel_for(std::size_t{0}, fonts.size(), [&](std::size_t i) {
        Embedded& e = fonts[i];
        const FontMetrics& metrics = *e.metrics;
        if (!metrics.usable || e.index >= font_numbers.size()) return;
        const FontProgram& font = (*resources.fonts)[e.index];
        // CFF2 outlines have no place in a PDF font file.
        if (!metrics.is_cff) {
            const HbFace face = open_face(font);
            if (!face || FontTable(face.get(), HB_TAG('C', 'F', 'F', '2')).size() > 0) return;
        }
        e.program = subset_font(font, e.subset->remapper);
        if (!e.program || (metrics.is_cff && !cids_are_glyph_ids(*e.program, e.subset->remapper))) {
            e.program.reset();
            return;
        }
        e.packed = deflate6(*e.program);
        e.cmap = to_unicode_cmap(*e.subset);
    });
    for (const Embedded& e : fonts) {
        if (!e.program) return std::unexpected(PdfExportError::FontNotEmbedded);
        const FontMetrics& metrics = *e.metrics;
        const FontSubset& subset = *e.subset;
        const std::int32_t cid_font = writer.allocate(), descriptor = writer.allocate(),
                           file = writer.allocate(), to_unicode = writer.allocate();
        const std::string name = subset_tag(subset.remapper) + "+" + metrics.postscript_name;
        const float scale = 1000.0f / metrics.units_per_em;

        writer.begin_object(font_numbers[e.index]).begin_dict();
        writer.key("Type").name("Font");
        writer.key("Subtype").name("Type0");
        writer.key("BaseFont").name(name);
        writer.key("Encoding").name("Identity-H");
        writer.key("DescendantFonts").begin_array().reference(cid_font).end_array();
        writer.key("ToUnicode").reference(to_unicode);
        writer.end_dict().end_object();

        writer.begin_object(cid_font).begin_dict();
        writer.key("Type").name("Font");
        writer.key("Subtype").name(metrics.is_cff ? "CIDFontType0" : "CIDFontType2");
        writer.key("BaseFont").name(name);
        writer.key("CIDSystemInfo");
        write_cid_system_info(writer, "Identity");
        writer.key("FontDescriptor").reference(descriptor);
        writer.key("DW").integer(0);
        if (!metrics.is_cff) writer.key("CIDToGIDMap").name("Identity");
        writer.key("W");
        write_widths(writer, metrics, subset.remapper, scale);
        writer.end_dict().end_object();

        writer.begin_object(descriptor).begin_dict();
        writer.key("Type").name("FontDescriptor");
        writer.key("FontName").name(name);
        writer.key("Flags").integer(std::fabs(metrics.italic_angle) > 0.1f ? 68 : 4);
        writer.key("FontBBox").begin_array();
        for (float v : metrics.bbox) writer.number(v * scale);
        writer.end_array();
        writer.key("ItalicAngle").number(metrics.italic_angle);
        writer.key("Ascent").number(metrics.ascent * scale);
        writer.key("Descent").number(metrics.descent * scale);
        writer.key("CapHeight").number(metrics.cap_height * scale);
        writer.key("StemV").number(10 + 0.244f * std::max(metrics.weight - 50, 0.0f));
        writer.key(metrics.is_cff ? "FontFile3" : "FontFile2").reference(file);
        writer.end_dict().end_object();

        writer.begin_object(file).begin_stream(e.packed.size());
        writer.key("Filter").name("FlateDecode");
        if (metrics.is_cff) {
            writer.key("Subtype").name("OpenType");
        } else {
            writer.key("Length1").integer(static_cast<std::int64_t>(e.program->size()));
        }
        writer.end_stream(e.packed);
        writer.end_object();

        writer.begin_object(to_unicode).begin_stream(e.cmap.size());
        writer.key("Type").name("CMap");
        writer.key("CMapName").name("Custom");
        writer.key("CIDSystemInfo");
        write_cid_system_info(writer, "UCS");
        writer.end_stream(e.cmap);
        writer.end_object();
    }
    return {};
}

}  // namespace pdf_engine
