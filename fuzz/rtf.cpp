// Imports any bytes as RTF; the only failure allowed is the size limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "docimport/rtf_import.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto result = docimport::import_rtf(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!result && result.error() != docimport::ImportError::TooLarge) std::abort();
    return 0;
}
