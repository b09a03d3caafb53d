#pragma once

#include <array>

namespace color_management {

struct Xyz {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct LabValue {
    float l = 0.0f;
    float a = 0.0f;
    float b = 0.0f;
};

struct CmykValue {
    float c = 0.0f;
    float m = 0.0f;
    float y = 0.0f;
    float k = 0.0f;
};

inline constexpr Xyz kD50{0.9642f, 1.0f, 0.8249f};
inline constexpr Xyz kPaperWhite{0.8448159f, 0.8761833f, 0.7456608f};

inline constexpr int kModelGrid = 17;
inline constexpr int kModelTableSize = kModelGrid * kModelGrid * kModelGrid;

// The printing model that stands in for a CMYK profile: forward prediction of a print's colour, and a
// table over L*a*b* for the way back.
struct CmykModelData {
    std::array<CmykValue, kModelTableSize> table{};
    // Ink combinations by bit (0 cyan, 1 magenta, 2 yellow, 3 black), raised to 1/n already.
    std::array<Xyz, 16> primaries{};
    Xyz paper_white = kPaperWhite;
};

// CIE L*a*b* relative to `white`, and back.
LabValue xyz_to_lab(Xyz xyz, Xyz white);
Xyz lab_to_xyz(LabValue lab, Xyz white);

// The model's primaries, without the table; cheap.
std::array<Xyz, 16> model_primaries();

// The absolute colour of the ink amounts on paper (Yule–Nielsen modified Neugebauer, fixed dot gain).
Xyz model_to_xyz(float c, float m, float y, float k);

// Built once per process on first use; later callers wait for it and share it.
const CmykModelData& build_cmyk_model();

// The inks for a colour, blended from the table; each clamped to 0..1.
CmykValue model_lookup(const CmykModelData& model, LabValue lab);

}  // namespace color_management
