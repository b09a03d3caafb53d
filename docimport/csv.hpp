#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "docimport/import_result.hpp"

namespace docimport {

// Rows of field texts in file order; rows may differ in length.
using CsvRows = std::vector<std::vector<std::string>>;

struct CsvLimits {
    static constexpr std::size_t kFieldBytes = 0x10000;
    static constexpr std::size_t kRowFields = 1000;
    static constexpr std::size_t kTotalFields = 2000000;
    static constexpr std::size_t kRows = 100000;
};

// Comma-, semicolon- or tab-separated values, the delimiter chosen from the first line. Any text
// is some table; only the limits fail, with ImportError::TooLarge.
std::expected<CsvRows, ImportError> parse_csv(std::string_view text);

// The delimiter the first line suggests: ',', ';' or '\t'.
char choose_csv_delimiter(std::string_view text);

}  // namespace docimport
