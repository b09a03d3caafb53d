#include "shell/open_urls.hpp"

#include "base/utf8.hpp"

namespace shell {
namespace {

constexpr std::string_view file_scheme = "file://";

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percent_decode(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hex_value(text[i + 1]);
            const int low = hex_value(text[i + 2]);
            if (high >= 0 && low >= 0) {
                bytes.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        bytes.push_back(text[i]);
    }
    return bytes;
}

}  // namespace

std::optional<std::string> file_url_path(std::string_view url) {
    if (!url.starts_with(file_scheme)) return std::nullopt;
    std::string_view rest = url.substr(file_scheme.size());
    // The host ends at the first slash; only the local machine's names are paths here.
    const std::size_t slash = rest.find('/');
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost") return std::nullopt;
    if (slash == std::string_view::npos) return std::nullopt;
    std::string decoded = percent_decode(rest.substr(slash));
    if (decoded.find('\0') != std::string::npos) return std::nullopt;
    return base::utf8::sanitize(decoded);
}

void open_urls_handler(std::span<const std::string> urls,
                       base::mpsc::Sender<std::vector<std::string>>& opened) {
    std::vector<std::string> paths;
    for (const std::string& url : urls)
        if (auto path = file_url_path(url)) paths.push_back(std::move(*path));
    (void)opened.send(std::move(paths));
}

std::vector<std::string> decode_file_url_arguments(std::span<const std::string_view> arguments) {
    std::vector<std::string> decoded;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0 && arguments[i].starts_with(file_scheme)) {
            if (auto path = file_url_path(arguments[i])) decoded.push_back(std::move(*path));
        } else {
            decoded.emplace_back(arguments[i]);
        }
    }
    return decoded;
}

}  // namespace shell
