// Decodes any bytes as a text file, parses it as delimited text and imports it as plain text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/utf8.hpp"
#include "docimport/csv.hpp"
#include "docimport/plain_text.hpp"
#include "docimport/text_decoding.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = docimport::decode_text_bytes(bytes);
    if (!base::utf8::is_valid(text)) std::abort();
    const auto rows = docimport::parse_csv(text);
    if (rows) {
        for (const auto& row : *rows) {
            if (row.size() > docimport::CsvLimits::kRowFields) std::abort();
            for (const auto& field : row) {
                if (field.size() > docimport::CsvLimits::kFieldBytes) std::abort();
            }
        }
    }
    (void)docimport::import_plain_text(text, docimport::ImportStyle::PlainText);
    return 0;
}
