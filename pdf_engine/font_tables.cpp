#include "pdf_engine/font_tables.hpp"

#include "pdf_engine/pdf_page_types.hpp"

namespace pdf_engine {

namespace {

std::uint16_t be16(std::span<const std::uint8_t> bytes, std::size_t at) {
    if (at + 2 > bytes.size()) return 0;
    return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

bool name_character(char32_t c) {
    return c == '-' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// How well a name record's language suits: 0 US English, 1 English, 2 unknown, 3 another language.
int language_rank(std::uint16_t platform, std::uint16_t language) {
    if (language >= 0x8000) return 2;  // a language-tag record: the tag is not read
    switch (platform) {
        case 3:
            return language == 0x0409 ? 0 : language == 0x0009 ? 1 : 3;
        case 1:
            return language == 0 ? 1 : 3;
        default:
            return 2;
    }
}

}  // namespace

HbFace open_face(const FontProgram& font) {
    if (!font.bytes || font.bytes->bytes.empty()) return nullptr;
    const auto& bytes = font.bytes->bytes;
    // The blob holds its own reference to the bytes, so a face may outlive the program record.
    auto* owner = new std::shared_ptr<const text_engine::FontBytes>(font.bytes);
    hb_blob_t* blob = hb_blob_create_or_fail(
        reinterpret_cast<const char*>(bytes.data()), static_cast<unsigned>(bytes.size()),
        HB_MEMORY_MODE_READONLY, owner,
        [](void* data) { delete static_cast<std::shared_ptr<const text_engine::FontBytes>*>(data); });
    if (!blob) return nullptr;
    if (font.face_index >= hb_face_count(blob)) {
        hb_blob_destroy(blob);
        return nullptr;
    }
    HbFace face(hb_face_create(blob, font.face_index));
    hb_blob_destroy(blob);
    if (hb_face_get_table_tags(face.get(), 0, nullptr, nullptr) == 0) return nullptr;
    return face;
}

FontTable::FontTable(hb_face_t* face, hb_tag_t tag) : blob(hb_face_reference_table(face, tag)) {
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    if (data) bytes = {reinterpret_cast<const std::uint8_t*>(data), length};
}

FontTable::~FontTable() {
    hb_blob_destroy(blob);
}

std::uint16_t FontTable::u16(std::size_t at) const {
    return be16(bytes, at);
}

std::uint32_t FontTable::u32(std::size_t at) const {
    return static_cast<std::uint32_t>(u16(at)) << 16 | u16(at + 2);
}

std::string postscript_name(std::span<const std::uint8_t> name) {
    const std::uint16_t count = be16(name, 2);
    const std::size_t strings = be16(name, 4);
    std::optional<std::size_t> best;
    int best_rank = 4;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t record = 6 + i * 12;
        if (record + 12 > name.size()) break;
        if (be16(name, record + 6) != 6) continue;
        const int rank = language_rank(be16(name, record), be16(name, record + 4));
        if (rank < best_rank) {
            best = record;
            best_rank = rank;
            if (rank == 0) break;
        }
    }
    std::string out;
    if (best) {
        const std::uint16_t platform = be16(name, *best), encoding = be16(name, *best + 2);
        const std::size_t length = be16(name, *best + 8);
        const std::size_t start = strings + be16(name, *best + 10);
        const auto text =
            start + length <= name.size() ? name.subspan(start, length) : std::span<const std::uint8_t>{};
        const bool utf16 =
            platform == 0 || (platform == 3 && (encoding == 0 || encoding == 1 || encoding == 10));
        const bool roman = platform == 1 && encoding == 0;
        auto keep = [&](char32_t c) {
            if (out.size() < 60 && name_character(c)) out += static_cast<char>(c);
        };
        if (utf16) {
            for (std::size_t at = 0; at + 1 < text.size(); at += 2) keep(be16(text, at));
        } else if (roman) {
            // Mac Roman matches ASCII below 0x80; the letters above are none that a name keeps.
            for (std::uint8_t byte : text) keep(byte < 0x80 ? byte : 0);
        }
    }
    return out.empty() ? "Font" : out;
}

}  // namespace pdf_engine
