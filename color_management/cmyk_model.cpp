#include "color_management/cmyk_model.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

namespace color_management {
namespace {

constexpr float kEpsilon = 0.008856452f;
constexpr float kKappa = 903.2963f;
constexpr float kDotGain = 0.52f;
constexpr float kInverseExponent = 0.5555556f;
constexpr float kExponent = 1.8f;

constexpr std::array<Xyz, 4> kInkFilters{{
    {0.16780843f, 0.25273424f, 0.7052009f},
    {0.38361132f, 0.18185976f, 0.19166082f},
    {0.8164986f, 0.84458035f, 0.08334724f},
    {0.012104941f, 0.012104939f, 0.011360265f},
}};

float lab_f(float t) {
    return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0f) / 116.0f;
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

Xyz forward(const std::array<Xyz, 16>& primaries, float c, float m, float y, float k) {
    std::array<float, 4> dots{};
    const std::array<float, 4> inks{c, m, y, k};
    for (int i = 0; i < 4; ++i) {
        const float x = clamp01(inks[i]);
        dots[i] = (1.0f - x) * (x * kDotGain) + x;
    }
    Xyz sum;
    for (int i = 0; i < 16; ++i) {
        float weight = 1.0f;
        for (int ink = 0; ink < 4; ++ink) weight *= (i >> ink & 1) ? dots[ink] : 1.0f - dots[ink];
        if (!(weight > 0.0f)) continue;
        sum.x += weight * primaries[i].x;
        sum.y += weight * primaries[i].y;
        sum.z += weight * primaries[i].z;
    }
    return {std::pow(std::max(sum.x, 0.0f), kExponent), std::pow(std::max(sum.y, 0.0f), kExponent),
            std::pow(std::max(sum.z, 0.0f), kExponent)};
}

struct Ink3 {
    std::array<float, 3> v{};
};

LabValue model_lab(const std::array<Xyz, 16>& primaries, const Ink3& x, float k) {
    return xyz_to_lab(forward(primaries, x.v[0], x.v[1], x.v[2], k), kPaperWhite);
}

float squared_error(LabValue a, LabValue t) {
    const float dl = a.l - t.l, da = a.a - t.a, db = a.b - t.b;
    return dl * dl + da * da + db * db;
}

// Damped least squares over cyan, magenta and yellow with black held fixed.
Ink3 search(const std::array<Xyz, 16>& primaries, Ink3 x, float k, LabValue target) {
    float lambda = 0.01f;
    LabValue current = model_lab(primaries, x, k);
    float e = squared_error(current, target);
    int iterations = 0;
    while (e >= 0.0001f) {
        if (++iterations > 24) break;
        const std::array<float, 3> r{current.l - target.l, current.a - target.a, current.b - target.b};
        float jac[3][3];  // jac[row][ink]
        for (int j = 0; j < 3; ++j) {
            float h = x.v[j] + 0.001f;
            if (h > 1.0f) h = x.v[j] - 0.001f;
            Ink3 stepped = x;
            stepped.v[j] = h;
            const LabValue s = model_lab(primaries, stepped, k);
            const float dx = h - x.v[j];
            jac[0][j] = (s.l - current.l) / dx;
            jac[1][j] = (s.a - current.a) / dx;
            jac[2][j] = (s.b - current.b) / dx;
        }
        float n[3][3];
        float g[3];
        for (int i = 0; i < 3; ++i) {
            g[i] = 0.0f;
            for (int row = 0; row < 3; ++row) g[i] += jac[row][i] * r[row];
            for (int j = 0; j < 3; ++j) {
                n[i][j] = 0.0f;
                for (int row = 0; row < 3; ++row) n[i][j] += jac[row][i] * jac[row][j];
            }
        }
        bool accepted = false;
        for (int attempt = 0; attempt < 6; ++attempt) {
            float a[3][3];
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) a[i][j] = n[i][j];
            for (int i = 0; i < 3; ++i) a[i][i] = n[i][i] + lambda * (n[i][i] + 1.0f);
            const auto det3 = [](float m[3][3]) {
                return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
            };
            const float det = det3(a);
            if (std::fabs(det) < 1e-12f) return x;
            Ink3 next;
            for (int col = 0; col < 3; ++col) {
                float m[3][3];
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j) m[i][j] = j == col ? g[i] : a[i][j];
                next.v[col] = clamp01(x.v[col] - det3(m) / det);
            }
            const LabValue lab = model_lab(primaries, next, k);
            const float e2 = squared_error(lab, target);
            if (e2 < e) {
                x = next;
                e = e2;
                current = lab;
                lambda = std::max(0.3f * lambda, 0.000001f);
                accepted = true;
                break;
            }
            lambda *= 10.0f;
        }
        if (!accepted) break;
    }
    return x;
}

void fill_table(CmykModelData& model) {
    const auto& primaries = model.primaries;
    std::size_t index = 0;
    for (int il = 0; il < kModelGrid; ++il) {
        const float l = static_cast<float>(il) * 100.0f * 0.0625f;
        const float kl = std::pow(clamp01((78.0f - l) / 78.0f), 1.3f);
        const float lightness_limit = l + 0.5f;
        for (int ia = 0; ia < kModelGrid; ++ia) {
            const float a = static_cast<float>(ia) * 256.0f * 0.0625f - 128.0f;
            Ink3 start{{0.3f, 0.3f, 0.3f}};
            for (int ib = 0; ib < kModelGrid; ++ib) {
                const float b = static_cast<float>(ib) * 256.0f * 0.0625f - 128.0f;
                const LabValue target{l, a, b};
                const float grey = clamp01(1.0f - std::hypot(a, b) / 60.0f);
                const float k0 = grey * kl;
                const std::array<float, 3> candidates{k0, 0.5f * k0, 0.0f};
                float best_error = FLT_MAX;
                Ink3 best = start;
                float best_k = k0;
                for (float k : candidates) {
                    int escalations = 0;
                    Ink3 x;
                    LabValue lab;
                    for (;;) {
                        x = search(primaries, start, k, target);
                        lab = model_lab(primaries, x, k);
                        if (x.v[0] > 0.95f && x.v[1] > 0.95f && x.v[2] > 0.95f && k < 1.0f &&
                            lab.l > lightness_limit) {
                            ++escalations;
                            if (escalations < 6) {
                                k = std::min(k + 0.2f, 1.0f);
                                continue;
                            }
                        }
                        break;
                    }
                    const float delta_e = std::sqrt(squared_error(lab, target));
                    if (delta_e < best_error - 0.05f) {
                        best_error = delta_e;
                        best = x;
                        best_k = k;
                    }
                    if (best_error < 0.5f) break;
                }
                float c = best.v[0], m = best.v[1], y = best.v[2];
                const float s = c + m + y;
                if (best_k + s > 3.2f) {
                    const float factor = s > 0.0f ? std::max(3.2f - best_k, 0.0f) / s : 0.0f;
                    c *= factor;
                    m *= factor;
                    y *= factor;
                }
                model.table[index++] = {c, m, y, best_k};
                start = best;
            }
        }
    }
}

}  // namespace

LabValue xyz_to_lab(Xyz xyz, Xyz white) {
    const float fx = lab_f(xyz.x / white.x);
    const float fy = lab_f(xyz.y / white.y);
    const float fz = lab_f(xyz.z / white.z);
    return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

Xyz lab_to_xyz(LabValue lab, Xyz white) {
    const float fy = (lab.l + 16.0f) / 116.0f;
    const float fx = lab.a / 500.0f + fy;
    const float fz = fy - lab.b / 200.0f;
    const float fx3 = fx * fx * fx, fy3 = fy * fy * fy, fz3 = fz * fz * fz;
    return {white.x * (fx3 > kEpsilon ? fx3 : (116.0f * fx - 16.0f) / kKappa),
            white.y * (lab.l > 8.000001f ? fy3 : lab.l / kKappa),
            white.z * (fz3 > kEpsilon ? fz3 : (116.0f * fz - 16.0f) / kKappa)};
}

std::array<Xyz, 16> model_primaries() {
    std::array<Xyz, 16> primaries{};
    for (int i = 0; i < 16; ++i) {
        Xyz v{1.0f, 1.0f, 1.0f};
        for (int ink = 0; ink < 4; ++ink) {
            if (!(i >> ink & 1)) continue;
            v.x *= kInkFilters[ink].x;
            v.y *= kInkFilters[ink].y;
            v.z *= kInkFilters[ink].z;
        }
        primaries[i] = {std::pow((v.x * 0.988f + 0.012f) * kPaperWhite.x, kInverseExponent),
                        std::pow((v.y * 0.988f + 0.012f) * kPaperWhite.y, kInverseExponent),
                        std::pow((v.z * 0.988f + 0.012f) * kPaperWhite.z, kInverseExponent)};
    }
    return primaries;
}

Xyz model_to_xyz(float c, float m, float y, float k) {
    static const std::array<Xyz, 16> primaries = model_primaries();
    return forward(primaries, c, m, y, k);
}

const CmykModelData& build_cmyk_model() {
    // Kept to the end of the process: render threads may still draw while it exits.
    static const CmykModelData* const model = [] {
        auto* data = new CmykModelData;
        data->primaries = model_primaries();
        fill_table(*data);
        return data;
    }();
    return *model;
}

CmykValue model_lookup(const CmykModelData& model, LabValue lab) {
    const std::array<float, 3> coords{clamp01(lab.l / 100.0f) * 16.0f,
                                      clamp01((lab.a + 128.0f) * 0.00390625f) * 16.0f,
                                      clamp01((lab.b + 128.0f) * 0.00390625f) * 16.0f};
    std::array<int, 3> cell{};
    std::array<float, 3> frac{};
    for (int i = 0; i < 3; ++i) {
        cell[i] = std::min(static_cast<int>(std::floor(coords[i])), 15);
        frac[i] = coords[i] - static_cast<float>(cell[i]);
    }
    CmykValue out;
    for (int corner = 0; corner < 8; ++corner) {
        float weight = 1.0f;
        std::array<int, 3> at{};
        for (int i = 0; i < 3; ++i) {
            const bool high = corner >> i & 1;
            weight *= high ? frac[i] : 1.0f - frac[i];
            at[i] = cell[i] + (high ? 1 : 0);
        }
        if (weight == 0.0f) continue;
        const CmykValue& e =
            model.table[static_cast<std::size_t>((at[0] * kModelGrid + at[1]) * kModelGrid + at[2])];
        out.c += weight * e.c;
        out.m += weight * e.m;
        out.y += weight * e.y;
        out.k += weight * e.k;
    }
    return {clamp01(out.c), clamp01(out.m), clamp01(out.y), clamp01(out.k)};
}

}  // namespace color_management
