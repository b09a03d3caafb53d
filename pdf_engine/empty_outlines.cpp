#include "pdf_engine/empty_outlines.hpp"

#include <hb-subset.h>

#include <array>

#include "pdf_engine/font_tables.hpp"

namespace pdf_engine {

namespace {

constexpr std::array<hb_tag_t, 7> kBitmapTables = {HB_TAG('C', 'B', 'D', 'T'), HB_TAG('C', 'B', 'L', 'C'),
                                                   HB_TAG('s', 'b', 'i', 'x'), HB_TAG('S', 'V', 'G', ' '),
                                                   HB_TAG('E', 'B', 'D', 'T'), HB_TAG('E', 'B', 'L', 'C'),
                                                   HB_TAG('E', 'B', 'S', 'C')};

constexpr hb_tag_t kHead = HB_TAG('h', 'e', 'a', 'd');
constexpr std::size_t kLocaFormat = 50;  // head's indexToLocFormat

void add_table(hb_face_t* builder, hb_tag_t tag, std::string bytes) {
    hb_blob_t* blob = hb_blob_create(bytes.data(), static_cast<unsigned>(bytes.size()),
                                     HB_MEMORY_MODE_DUPLICATE, nullptr, nullptr);
    hb_face_builder_add_table(builder, tag, blob);
    hb_blob_destroy(blob);
}

}  // namespace

bool has_outlines(hb_face_t* face) {
    for (const hb_tag_t tag :
         {HB_TAG('g', 'l', 'y', 'f'), HB_TAG('C', 'F', 'F', ' '), HB_TAG('C', 'F', 'F', '2')})
        if (FontTable(face, tag).size() > 0) return true;
    return false;
}

void drop_bitmap_tables(hb_subset_input_t* input) {
    hb_set_t* dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const hb_tag_t tag : kBitmapTables) hb_set_add(dropped, tag);
}

std::optional<std::string> with_empty_outlines(hb_face_t* made) {
    // A face the subsetter builds lists no tables; the one its bytes open does.
    hb_blob_t* made_bytes = hb_face_reference_blob(made);
    hb_face_t* subset = hb_face_create(made_bytes, 0);
    hb_blob_destroy(made_bytes);
    const unsigned glyphs = hb_face_get_glyph_count(subset);
    if (glyphs == 0) {
        hb_face_destroy(subset);
        return std::nullopt;
    }
    hb_face_t* builder = hb_face_builder_create();
    bool has_head = false;
    std::array<hb_tag_t, 32> tags{};
    for (unsigned start = 0;;) {
        unsigned count = static_cast<unsigned>(tags.size());
        hb_face_get_table_tags(subset, start, &count, tags.data());
        for (unsigned i = 0; i < count; ++i) {
            const FontTable table(subset, tags[i]);
            std::string bytes(table.bytes.begin(), table.bytes.end());
            if (tags[i] == kHead) {
                if (bytes.size() < kLocaFormat + 2) continue;
                // The empty outlines are located with short offsets.
                bytes[kLocaFormat] = bytes[kLocaFormat + 1] = 0;
                has_head = true;
            }
            add_table(builder, tags[i], std::move(bytes));
        }
        if (count < tags.size()) break;
        start += count;
    }
    // Every glyph starts and ends at offset 0 of an empty glyf.
    add_table(builder, HB_TAG('l', 'o', 'c', 'a'), std::string((glyphs + 1) * 2, '\0'));
    add_table(builder, HB_TAG('g', 'l', 'y', 'f'), std::string());
    hb_blob_t* blob = hb_face_reference_blob(builder);
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    std::optional<std::string> out;
    if (has_head && data && length > 0) out.emplace(data, length);
    hb_blob_destroy(blob);
    hb_face_destroy(builder);
    hb_face_destroy(subset);
    return out;
}

}  // namespace pdf_engine
