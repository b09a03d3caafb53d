#include "text_engine/exact_sums.hpp"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>

namespace text_engine {
namespace {

constexpr int kZero = INT_MAX;  // zero is a multiple of every power of two

// The power of two a finite value is an odd multiple of (kZero for zero); none for infinities and NaN.
std::optional<int> lowest_bit(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const int biased = static_cast<int>((bits >> 23) & 0xFF);
    std::uint32_t mantissa = bits & 0x7FFFFF;
    if (biased == 0xFF) return std::nullopt;
    if (biased == 0 && mantissa == 0) return kZero;
    if (biased != 0) mantissa |= 0x800000;
    return (biased == 0 ? 1 : biased) - 150 + std::countr_zero(mantissa);
}

}  // namespace

bool splits_keep_sums(const std::vector<BreakItem>& items, const std::vector<float>& pen) {
    if (items.empty()) return true;
    const std::uint64_t first = items.front().start;
    const std::uint64_t last = items.back().end;
    if (last >= pen.size() || first > last) return false;
    // Every pen from the first item to the last: each finite, none before the one before it (so that no
    // piece is less than zero), and the power of two they are all multiples of. Rising pens keep their
    // exponent for long, so the bits of the pens of one exponent are gathered before the lowest is found.
    int pen_step = kZero;
    bool finite = true;
    bool rising = true;
    std::uint32_t exponent = 0;
    std::uint32_t gathered = 0;
    const auto take_gathered = [&] {
        if (gathered != 0)
            pen_step = std::min(pen_step, static_cast<int>(std::max<std::uint32_t>(exponent, 1)) - 150 +
                                              std::countr_zero(gathered));
        gathered = 0;
    };
    for (std::uint64_t i = first; i <= last; ++i) {
        const auto bits = std::bit_cast<std::uint32_t>(pen[i]);
        const std::uint32_t biased = (bits >> 23) & 0xFF;
        finite &= biased != 0xFF;
        rising &= i == first || pen[i] >= pen[i - 1];
        if (biased != exponent) {
            take_gathered();
            exponent = biased;
        }
        gathered |= (bits & 0x7FFFFF) | (biased != 0 ? 0x800000u : 0u);
    }
    take_gathered();
    if (!finite || !rising) return false;
    int width_step = kZero;  // every glue and tab width is a multiple of 2 to it
    double widest = 0.0;     // the widest box
    double total = 0.0;      // no sum of widths, however grouped, is larger
    for (const BreakItem& item : items) {
        if (item.kind == BreakKind::Glue || item.kind == BreakKind::Tab) {
            const std::optional<int> low = lowest_bit(item.width);
            if (!low) return false;
            width_step = std::min(width_step, *low);
            total += std::fabs(static_cast<double>(item.width));
        } else if (item.kind == BreakKind::Box) {
            // The pieces of a box are all at least zero and add up to it.
            const double width = static_cast<double>(pen[item.end]) - static_cast<double>(pen[item.start]);
            widest = std::max(widest, width);
            total += width;
        }
    }
    // A float has 24 bits and a double 53: a multiple of 2 to the step below 2 to 24 (53) steps is exact.
    if (pen_step != kZero && !(widest < std::ldexp(1.0, 24 + pen_step))) return false;
    const int step = std::min(pen_step, width_step);
    return step == kZero || total < std::ldexp(1.0, 53 + step);
}

}  // namespace text_engine
