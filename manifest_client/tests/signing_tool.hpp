#pragma once

#include <sodium.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/base64.hpp"
#include "manifest_client/signing.hpp"

namespace manifest_client::testing {

// The signing side of the tests: a fresh Ed25519 key pair and envelopes signed with the same label.
struct SigningKey {
    PublicKey public_key{};
    std::array<std::uint8_t, crypto_sign_SECRETKEYBYTES> secret_key{};

    SigningKey() {
        if (sodium_init() < 0) std::abort();
        crypto_sign_keypair(public_key.data(), secret_key.data());
    }

    std::string sign(std::string_view manifest) const {
        std::string message(manifest_context_label);
        message += manifest;
        Signature signature{};
        crypto_sign_detached(signature.data(), nullptr, reinterpret_cast<const std::uint8_t*>(message.data()),
                             message.size(), secret_key.data());
        return base::base64::encode(
            std::string_view(reinterpret_cast<const char*>(signature.data()), signature.size()));
    }

    // `signed_manifest` is what the signature covers; `sent_manifest` what the envelope carries.
    std::string envelope(std::string_view key_id, std::string_view signed_manifest,
                         std::string_view sent_manifest) const {
        return R"({"manifest":")" + base::base64::encode(sent_manifest) + R"(","key":")" +
               std::string(key_id) + R"(","signature":")" + sign(signed_manifest) + R"("})";
    }
    std::string envelope(std::string_view key_id, std::string_view manifest) const {
        return envelope(key_id, manifest, manifest);
    }
};

}  // namespace manifest_client::testing
