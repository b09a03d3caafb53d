#include "manifest_client/url_rule.hpp"

namespace manifest_client {

bool is_allowed_url(bool allow_loopback, std::string_view url) {
    if (url.starts_with("https://")) return url.size() > 8;
    if (!allow_loopback || url.size() < 17) return false;
    const std::string_view host = url.substr(0, 16);
    const char next = url[16];
    if (host == "http://127.0.0.1") return next == ':' || next == '/';
    // "http://localhost/" is refused: a name may resolve elsewhere, an explicit port marks a test server.
    return host == "http://localhost" && next == ':';
}

}  // namespace manifest_client
