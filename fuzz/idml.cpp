// Reads any bytes as an IDML package; a document that reads is written back as IDML and EPUB, so the
// writers see what the reader lets through. Any result or error is fine, a crash or leak is not.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "layout/epub/epub_writer.hpp"
#include "layout/idml/idml_reader.hpp"
#include "layout/idml/idml_writer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::byte> bytes(size);
    if (size > 0) std::memcpy(bytes.data(), data, size);
    auto document = layout::idml::read_idml(std::move(bytes));
    if (!document) return 0;
    (void)layout::idml::write_idml(*document);
    (void)layout::epub::write_epub(*document, {"Fuzz", "2026-01-01T00:00:00Z"});
    return 0;
}
