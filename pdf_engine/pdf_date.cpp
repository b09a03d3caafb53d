#include "pdf_engine/pdf_date.hpp"

#include <chrono>

namespace pdf_engine {

PdfDate pdf_date_from_unix_seconds(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    const std::int64_t days = seconds / 86400;
    const std::int64_t second_of_day = seconds % 86400;
    // Civil date from a day count, with March as the first month so the leap day falls last.
    const std::int64_t z = days + 719468;
    const std::int64_t era = z / 146097;
    const std::int64_t day_of_era = z - era * 146097;
    const std::int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const std::int64_t shifted_month = (5 * day_of_year + 2) / 153;
    const std::int64_t day = day_of_year - (153 * shifted_month + 2) / 5 + 1;
    const std::int64_t month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
    const std::int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);

    PdfDate date;
    date.year = year > 65535 ? 2026 : static_cast<std::uint16_t>(year);
    date.month = static_cast<std::uint8_t>(month);
    date.day = static_cast<std::uint8_t>(day);
    date.hour = static_cast<std::uint8_t>(second_of_day / 3600);
    date.minute = static_cast<std::uint8_t>(second_of_day / 60 % 60);
    date.second = static_cast<std::uint8_t>(second_of_day % 60);
    return date;
}

PdfDate pdf_date_now() {
    const auto now = std::chrono::system_clock::now();
    return pdf_date_from_unix_seconds(
        std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count());
}

}  // namespace pdf_engine
