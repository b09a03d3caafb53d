#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace manifest_client {

// Signed update information as it travels: the manifest's bytes and the signature, in base64.
struct Envelope {
    std::string manifest;
    std::string key;
    std::string signature;
};

// "Asset" in the reader's messages.
struct ManifestAsset {
    std::string url;
    std::string sha256;
    std::uint64_t size = 0;
};

struct Manifest {
    std::uint32_t format = 0;
    std::string product;
    std::string version;
    std::optional<std::string> notes;
    std::map<std::string, ManifestAsset> files;  // by platform name; a repeated name keeps the later entry
};

// Strict readers: every field required (but `notes`), no unknown or repeated field, nothing but
// white space after the document; the array form with the fields in order is accepted too. The
// error is the JSON reader's text.
std::expected<Envelope, std::string> read_envelope(std::string_view text);
std::expected<Manifest, std::string> read_manifest(std::string_view text);

}  // namespace manifest_client
