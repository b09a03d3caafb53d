#include "manifest_client/get_options.hpp"

#include <fmt/format.h>

namespace manifest_client {
namespace {

constexpr long max_redirects = 5;
constexpr long connect_seconds = 15;
constexpr long low_speed_seconds = 60;

}  // namespace

void set_get_options(CURL* curl, const std::string& address, const std::string& user_agent,
                     bool allow_loopback) {
    const char* protocols = allow_loopback ? "http,https" : "https";
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, user_agent.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, max_redirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, connect_seconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, low_speed_seconds);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "127.0.0.1,localhost");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
}

std::string get_failure_text(CURLcode code, const char* error_text, bool allow_loopback) {
    const std::string detail = error_text[0] != '\0' ? error_text : curl_easy_strerror(code);
    switch (code) {
        case CURLE_TOO_MANY_REDIRECTS:
            return "too many redirects";
        case CURLE_UNSUPPORTED_PROTOCOL:
            if (!allow_loopback) return fmt::format("configured for https only: {}", detail);
            break;
        case CURLE_OPERATION_TIMEDOUT:
            return fmt::format("timeout: {}", detail);
        default:
            break;
    }
    return detail;
}

}  // namespace manifest_client
