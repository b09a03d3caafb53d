// Imports any bytes as a DOCX package; any result or error is fine, a crash or leak is not.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "docimport/docx_import.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto result = docimport::import_docx(std::vector<std::uint8_t>(data, data + size));
    (void)result;
    return 0;
}
