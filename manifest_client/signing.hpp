#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace manifest_client {

using PublicKey = std::array<std::uint8_t, 32>;
using Signature = std::array<std::uint8_t, 64>;

// Placed in front of the manifest bytes before signing, so a signature made for anything else never
// passes for update information. The signing side uses the same 30 bytes.
inline constexpr std::string_view manifest_context_label = "org.folvane.update-manifest.v1";
static_assert(manifest_context_label.size() == 30);

struct TrustedKey {
    std::string id;
    PublicKey key{};
};

// Whether 32 bytes are an Ed25519 key worth listing: they decode to a curve point that is not of
// small order (eight times it is not the neutral point).
bool is_usable_public_key(const PublicKey& key);

// Strict Ed25519 over the label followed by the manifest bytes: canonical S, and neither the
// signature's point nor the key of small order.
bool verify_manifest_signature(std::span<const std::uint8_t> manifest, const Signature& signature,
                               const PublicKey& key);

}  // namespace manifest_client
