#include "manifest_client/digest.hpp"

#include "base/blake3.hpp"

namespace manifest_client {

std::string digest_hex(const Sha256& digest) {
    // Any 32-byte digest has the same hex form.
    return base::to_hex(digest);
}

}  // namespace manifest_client
