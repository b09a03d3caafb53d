// Any file either fails to read with an error text, or reads into an item that writes, reads back
// equal and writes again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "doc_format/library_item.hpp"

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto item = doc_format::read_library_item(bytes);
    if (!item) {
        require(!item.error().to_string().empty());
        return 0;
    }
    auto written = doc_format::write_library_item(item->name, item->document);
    require(written.has_value());
    auto again = doc_format::read_library_item(*written);
    require(again.has_value());
    require(again->name == item->name);
    require(again->document == item->document);
    auto rewritten = doc_format::write_library_item(again->name, again->document);
    require(rewritten.has_value() && *rewritten == *written);
    return 0;
}
