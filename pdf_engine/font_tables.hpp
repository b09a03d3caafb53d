#pragma once

#include <hb.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace pdf_engine {

struct FontProgram;

// An opened face of a font program's bytes (the bytes stay with the program).
struct HbFaceDeleter {
    void operator()(hb_face_t* face) const { hb_face_destroy(face); }
};
using HbFace = std::unique_ptr<hb_face_t, HbFaceDeleter>;

// The face of a font program; none when the bytes hold no such face or no font tables.
HbFace open_face(const FontProgram& font);

// The bytes of one table of a face, empty when absent; kept alive by the face.
struct FontTable {
    hb_blob_t* blob = nullptr;
    std::span<const std::uint8_t> bytes;

    explicit FontTable(hb_face_t* face, hb_tag_t tag);
    ~FontTable();
    FontTable(const FontTable&) = delete;
    FontTable& operator=(const FontTable&) = delete;

    std::size_t size() const { return bytes.size(); }
    std::uint16_t u16(std::size_t at) const;
    std::int16_t i16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }
    std::uint32_t u32(std::size_t at) const;
};

// The PostScript name from a name table: the preferred record of name ID 6, only "-", digits and ASCII
// letters kept, at most 60 of them; "Font" when nothing is left.
std::string postscript_name(std::span<const std::uint8_t> name_table);

}  // namespace pdf_engine
