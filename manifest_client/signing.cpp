#include "manifest_client/signing.hpp"

#include <sodium.h>

#include <algorithm>
#include <vector>

namespace manifest_client {
namespace {

// y below 2^255 - 19; libsodium's point addition would reduce a larger one silently.
bool is_canonical_y(const PublicKey& key) {
    if ((key[31] & 0x7f) != 0x7f) return true;
    if (!std::all_of(key.begin() + 1, key.begin() + 31, [](std::uint8_t b) { return b == 0xff; }))
        return true;
    return key[0] < 0xed;
}

}  // namespace

bool is_usable_public_key(const PublicKey& key) {
    if (sodium_init() < 0 || !is_canonical_y(key)) return false;
    // Doubling three times decodes the point (an addition refuses bytes off the curve) and gives 8P.
    std::array<std::uint8_t, 32> point = key;
    for (int i = 0; i < 3; ++i) {
        std::array<std::uint8_t, 32> doubled{};
        if (crypto_core_ed25519_add(doubled.data(), point.data(), point.data()) != 0) return false;
        point = doubled;
    }
    std::array<std::uint8_t, 32> neutral{};
    neutral[0] = 1;
    return point != neutral;
}

bool verify_manifest_signature(std::span<const std::uint8_t> manifest, const Signature& signature,
                               const PublicKey& key) {
    if (sodium_init() < 0) return false;
    std::vector<std::uint8_t> message;
    message.reserve(manifest_context_label.size() + manifest.size());
    message.insert(message.end(), manifest_context_label.begin(), manifest_context_label.end());
    message.insert(message.end(), manifest.begin(), manifest.end());
    return crypto_sign_verify_detached(signature.data(), message.data(), message.size(), key.data()) == 0;
}

}  // namespace manifest_client
