#include "shell/update/update_config.hpp"

#include <algorithm>

#include "base/base64.hpp"
#include "base/utf8.hpp"
#include "shell/app_info.hpp"

namespace shell::update {
namespace {

std::string_view trim(std::string_view text) {
    constexpr std::string_view space = " \t\n\r\f\v";
    const std::size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

std::optional<manifest_client::TrustedKey> read_key_line(std::string_view line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    auto bytes = base::base64::decode(trim(line.substr(colon + 1)));
    manifest_client::TrustedKey key{std::string(trim(line.substr(0, colon))), {}};
    if (!bytes || bytes->size() != key.key.size()) return std::nullopt;
    std::copy(bytes->begin(), bytes->end(), key.key.begin());
    if (!manifest_client::is_usable_public_key(key.key)) return std::nullopt;
    return key;
}

}  // namespace

std::optional<std::vector<manifest_client::TrustedKey>> read_update_keys(std::string_view text) {
    if (!base::utf8::is_valid(text)) return std::nullopt;
    std::vector<manifest_client::TrustedKey> keys;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = trim(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.empty() || line.starts_with('#')) continue;
        auto key = read_key_line(line);
        if (!key) return std::nullopt;
        keys.push_back(std::move(*key));
    }
    if (keys.empty()) return std::nullopt;
    return keys;
}

std::optional<UpdateConfig> trusted_update_keys() {
    const AppInfo& info = app();
    auto server = info.update_server ? info.update_server() : std::nullopt;
    if (!server) return std::nullopt;
    auto list = info.update_keys ? info.update_keys() : std::nullopt;
    if (!list) return std::nullopt;
    auto keys = read_update_keys(*list);
    if (!keys) return std::nullopt;
    return UpdateConfig{std::move(*server), std::move(*keys), false};
}

}  // namespace shell::update
