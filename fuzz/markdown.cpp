// Decodes any bytes as a text file and imports the text as Markdown.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "docimport/markdown_import.hpp"
#include "docimport/text_decoding.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto result = docimport::import_markdown(docimport::decode_text_bytes(bytes));
    if (!result && result.error() != docimport::ImportError::TooLarge) std::abort();
    return 0;
}
