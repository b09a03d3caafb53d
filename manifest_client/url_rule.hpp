#pragma once

#include <string_view>

namespace manifest_client {

// Whether an address may be fetched at all: HTTPS only, and plain HTTP to this computer only when
// the caller allows it (a local test server). Case-sensitive, on the bytes of the address.
bool is_allowed_url(bool allow_loopback, std::string_view url);

}  // namespace manifest_client
