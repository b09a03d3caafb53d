#include "color_management/cmyk_model.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace color_management {
namespace {

TEST(CmykModel, PaperWhiteIsPrimaryZeroAndTheForwardModelOfNoInk) {
    const auto primaries = model_primaries();
    EXPECT_NEAR(primaries[0].x, std::pow(kPaperWhite.x, 1.0f / 1.8f), 1e-5f);
    EXPECT_NEAR(primaries[0].y, std::pow(kPaperWhite.y, 1.0f / 1.8f), 1e-5f);
    const Xyz paper = model_to_xyz(0, 0, 0, 0);
    EXPECT_NEAR(paper.x, kPaperWhite.x, 1e-4f);
    EXPECT_NEAR(paper.y, kPaperWhite.y, 1e-4f);
    EXPECT_NEAR(paper.z, kPaperWhite.z, 1e-4f);
    // Ink amounts outside 0..1 are clamped.
    const Xyz over = model_to_xyz(2, -1, 0, 0);
    const Xyz clamped = model_to_xyz(1, 0, 0, 0);
    EXPECT_FLOAT_EQ(over.x, clamped.x);
}

TEST(CmykModel, LabFormulasRoundTrip) {
    for (const LabValue lab : {LabValue{50, 20, -30}, LabValue{5, 0, 0}, LabValue{95, -10, 60}}) {
        const LabValue back = xyz_to_lab(lab_to_xyz(lab, kD50), kD50);
        EXPECT_NEAR(back.l, lab.l, 1e-3f);
        EXPECT_NEAR(back.a, lab.a, 1e-2f);
        EXPECT_NEAR(back.b, lab.b, 1e-2f);
    }
    const LabValue white = xyz_to_lab(kD50, kD50);
    EXPECT_NEAR(white.l, 100.0f, 1e-4f);
}

TEST(CmykModel, TableKeepsTheInkLimitAndInvertsTheModel) {
    const CmykModelData& model = build_cmyk_model();
    EXPECT_EQ(&model, &build_cmyk_model());
    for (const CmykValue& e : model.table) EXPECT_LE(e.c + e.m + e.y + e.k, 3.2f + 1e-4f);
    // A mid grey found from the table prints close to itself.
    const LabValue target{50, 0, 0};
    const CmykValue ink = model_lookup(model, target);
    const LabValue printed = xyz_to_lab(model_to_xyz(ink.c, ink.m, ink.y, ink.k), kPaperWhite);
    EXPECT_NEAR(printed.l, 50.0f, 3.0f);
    // Light greys get no black from the rule (L* at or above 78 has kL = 0).
    const CmykValue light = model.table[static_cast<std::size_t>((14 * 17 + 8) * 17 + 8)];
    EXPECT_FLOAT_EQ(light.k, 0.0f);
}

TEST(CmykModel, LookupClampsToTheGrid) {
    const CmykModelData& model = build_cmyk_model();
    const auto entry = [&](int l, int a, int b) {
        return model.table[static_cast<std::size_t>((l * 17 + a) * 17 + b)];
    };
    const CmykValue top = model_lookup(model, {100, 128, 128});
    EXPECT_FLOAT_EQ(top.c, entry(16, 16, 16).c);
    EXPECT_FLOAT_EQ(top.k, entry(16, 16, 16).k);
    const CmykValue beyond = model_lookup(model, {150, 300, 300});
    EXPECT_FLOAT_EQ(beyond.m, top.m);
    const CmykValue bottom = model_lookup(model, {-5, -200, -200});
    EXPECT_FLOAT_EQ(bottom.y, entry(0, 0, 0).y);
}

}  // namespace
}  // namespace color_management
