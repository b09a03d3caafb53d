#include "manifest_client/update_offer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <span>

#include "base/base64.hpp"
#include "manifest_client/update_records.hpp"
#include "manifest_client/url_rule.hpp"

namespace manifest_client {
namespace {

constexpr std::uint64_t max_file_size = std::uint64_t{1} << 31;

using Fail = std::unexpected<UpdateError>;

UpdateError unreadable(std::string reason) {
    return UpdateError(UpdateError::Unreadable{std::move(reason)});
}

bool is_lower_hex_digest(std::string_view text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::expected<void, UpdateError> check_asset(const ManifestAsset& asset, bool allow_loopback) {
    if (!is_allowed_url(allow_loopback, asset.url)) return Fail(UpdateError::NotHttps{});
    if (!is_lower_hex_digest(asset.sha256)) return Fail(unreadable("sha256"));
    if (asset.size < 1 || asset.size > max_file_size) return Fail(unreadable("size"));
    return {};
}

}  // namespace

std::expected<std::optional<UpdateOffer>, UpdateError> fetch_update_offer(const HttpAgent& agent,
                                                                          std::string_view url,
                                                                          std::span<const TrustedKey> keys,
                                                                          const Product& product) {
    if (!is_allowed_url(agent.allow_loopback(), url)) return Fail(UpdateError::NotHttps{});

    static constexpr std::array<std::string_view, 2> headers{"Accept: application/json",
                                                             "Cache-Control: no-cache"};
    auto answer = agent.get(url, headers, update_information_limit);
    if (!answer) return Fail(UpdateError::Network{std::move(answer.error())});
    if (answer->status != 200) return Fail(UpdateError::ServerAnswered{answer->status});
    if (answer->body.size() > update_information_limit) return Fail(unreadable("too large"));

    auto envelope = read_envelope(answer->body);
    if (!envelope) return Fail(unreadable(std::move(envelope.error())));

    const auto key =
        std::find_if(keys.begin(), keys.end(), [&](const TrustedKey& k) { return k.id == envelope->key; });
    if (key == keys.end()) return Fail(UpdateError::UnknownKey{});

    auto signature_bytes = base::base64::decode(envelope->signature);
    if (!signature_bytes || signature_bytes->size() != Signature{}.size())
        return Fail(UpdateError::BadSignature{});
    Signature signature{};
    std::copy(signature_bytes->begin(), signature_bytes->end(), signature.begin());

    auto manifest_bytes = base::base64::decode(envelope->manifest);
    if (!manifest_bytes) return Fail(unreadable("manifest is not base64"));
    if (!verify_manifest_signature(*manifest_bytes, signature, key->key))
        return Fail(UpdateError::BadSignature{});

    // The signed bytes themselves are read, never a re-encoding of them.
    const std::string_view manifest_text(reinterpret_cast<const char*>(manifest_bytes->data()),
                                         manifest_bytes->size());
    auto manifest = read_manifest(manifest_text);
    if (!manifest) return Fail(unreadable(std::move(manifest.error())));
    if (manifest->format != 1) return Fail(unreadable(fmt::format("format {}", manifest->format)));
    if (manifest->product != product.tag) return Fail(UpdateError::OtherProduct{});
    const auto version = parse_version(manifest->version);
    if (!version) return Fail(unreadable(fmt::format("version {}", manifest->version)));
    // Every entry must be sound, whatever its platform.
    for (const auto& [platform, asset] : manifest->files) {
        if (auto checked = check_asset(asset, agent.allow_loopback()); !checked) return Fail(checked.error());
    }

    if (manifest->files.empty() || !is_newer(*version, product.version)) return std::nullopt;
    const auto entry = manifest->files.find(std::string(product.platform));
    if (entry == manifest->files.end()) return std::nullopt;
    return UpdateOffer{*version, entry->second.url, entry->second.sha256, entry->second.size,
                       manifest->notes};
}

}  // namespace manifest_client
