// Any answer of an update server reads as an envelope or fails with a text, and so does any
// manifest.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "manifest_client/update_records.hpp"

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto envelope = manifest_client::read_envelope(bytes); !envelope) require(!envelope.error().empty());
    if (auto manifest = manifest_client::read_manifest(bytes); !manifest) require(!manifest.error().empty());
    return 0;
}
