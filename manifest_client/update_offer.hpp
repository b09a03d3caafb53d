#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "manifest_client/http_agent.hpp"
#include "manifest_client/signing.hpp"
#include "manifest_client/update_error.hpp"
#include "manifest_client/version.hpp"

namespace manifest_client {

// The answer holds at most this much.
inline constexpr std::size_t update_information_limit = 65536;

// A newer version for this computer, with its file as the signed manifest lists it.
struct UpdateOffer {
    Version version;
    std::string url;
    std::string sha256;
    std::uint64_t size = 0;
    std::optional<std::string> notes;

    friend bool operator==(const UpdateOffer&, const UpdateOffer&) = default;
};

// What the fetch compares the signed manifest with.
struct Product {
    std::string_view tag;       // the manifest's `product` must equal it
    Version version;            // the running application's
    std::string_view platform;  // the entry of `files` for this computer
};

// Fetches the signed update information at `url`, checks it against `keys` and the product, and
// gives the offer for this computer, or none when there is no newer version for it. Blocks for the
// whole exchange.
std::expected<std::optional<UpdateOffer>, UpdateError> fetch_update_offer(const HttpAgent& agent,
                                                                          std::string_view url,
                                                                          std::span<const TrustedKey> keys,
                                                                          const Product& product);

}  // namespace manifest_client
