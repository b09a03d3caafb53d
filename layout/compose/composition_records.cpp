#include "layout/compose/composition_records.hpp"

#include <chrono>

namespace layout::compose {

CompositionDate today_utc() {
    const auto now = std::chrono::system_clock::now();
    const std::chrono::year_month_day ymd{std::chrono::floor<std::chrono::days>(now)};
    return CompositionDate{static_cast<std::int32_t>(int(ymd.year())),
                           static_cast<std::uint8_t>(unsigned(ymd.month())),
                           static_cast<std::uint8_t>(unsigned(ymd.day()))};
}

}  // namespace layout::compose
