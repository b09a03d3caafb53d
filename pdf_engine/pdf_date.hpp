#pragma once

#include <cstdint>

namespace pdf_engine {

// A moment in UTC, as written into PDF files.
struct PdfDate {
    std::uint16_t year = 1970;
    std::uint8_t month = 1;
    std::uint8_t day = 1;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    bool operator==(const PdfDate&) const = default;
};

// The date of whole seconds since 1970-01-01 00:00:00 UTC (negative counts as 0) in the proleptic
// Gregorian calendar; a year beyond 16 bits becomes 2026.
PdfDate pdf_date_from_unix_seconds(std::int64_t seconds);

// The system clock, read once.
PdfDate pdf_date_now();

}  // namespace pdf_engine
