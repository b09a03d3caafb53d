#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "manifest_client/signing.hpp"

namespace shell::update {

// Where the signed update information is and which keys may sign it; made afresh at every use.
struct UpdateConfig {
    std::string server;
    std::vector<manifest_client::TrustedKey> keys;  // in list order, never empty
    bool allow_loopback = false;
};

// "id: base64 key" lines; blank lines and "#" comments are skipped. One bad line, or no key at
// all, makes the whole list unusable.
std::optional<std::vector<manifest_client::TrustedKey>> read_update_keys(std::string_view text);

// The built-in server and key list of the application descriptor; none when either is missing or
// the list is unusable.
std::optional<UpdateConfig> trusted_update_keys();

}  // namespace shell::update
