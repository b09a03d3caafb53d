// Imports any bytes as an HTML page: charset sniffing, decoding, tokenizing and building.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "docimport/html_import.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto result = docimport::import_html(bytes);
    if (!result && result.error() != docimport::ImportError::TooLarge) std::abort();
    return 0;
}
