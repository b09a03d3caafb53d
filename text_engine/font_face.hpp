#pragma once

#include <hb.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "text_engine/font_bytes.hpp"
#include "text_engine/sfnt.hpp"

namespace text_engine {

struct FaceCore;

// An opened face, plain or an instance at normalised variation coordinates (2.14, one per fvar axis).
// Immutable and shared across threads; the shaper's tables are built once per face and shared by all
// of its instances.
class FontFace {
  public:
    FontFace(std::shared_ptr<FaceCore> core, std::vector<int> coords);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // The face at `index` of the data; none when the data is no font the reader accepts.
    static std::shared_ptr<const FontFace> open(std::shared_ptr<const FontBytes> data, std::uint32_t index);
    // The same face at other coordinates (all zero or empty gives the plain face).
    std::shared_ptr<const FontFace> instance(std::vector<int> coords) const;

    Bytes data() const;
    const std::shared_ptr<const FontBytes>& bytes() const;
    const SfntDirectory& directory() const;
    std::uint32_t index() const;
    // A table's bytes, empty when absent (a bare CFF face exposes none).
    Bytes table(std::uint32_t tag) const;
    bool has_tables() const;

    std::span<const int> coords() const { return coords_; }
    std::uint32_t units_per_em() const;
    std::uint32_t glyph_count() const;

    // Scaled to units per em, at this instance's coordinates: shaper values come out in font units.
    hb_font_t* hb_font() const { return hb_font_; }
    hb_face_t* hb_face() const;

  private:
    std::shared_ptr<FaceCore> core_;
    std::vector<int> coords_;
    hb_font_t* hb_font_ = nullptr;
};

using FacePtr = std::shared_ptr<const FontFace>;

}  // namespace text_engine
