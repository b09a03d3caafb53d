// Imports any bytes as a web archive: the property-list reader, the picture rewrite and HTML.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "docimport/plist.hpp"
#include "docimport/webarchive.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto doc = docimport::open_plist(bytes)) {
        // Every object, not only those a web archive reaches.
        for (std::uint64_t i = 0; i < doc->object_count && i < 4096; ++i)
            (void)docimport::read_plist_object(*doc, i);
    }
    (void)docimport::import_webarchive(bytes);
    return 0;
}
