#include "shell/ml/file_fetch.hpp"

#include <curl/curl.h>

#include "base/fatal.hpp"
#include "manifest_client/get_options.hpp"

namespace shell::ml {
namespace {

struct Exchange {
    CURL* curl;
    const std::function<BodyStep(std::uint16_t)>* on_status;
    const std::function<BodyStep(std::span<const char>)>* on_body;
    bool status_seen = false;
    bool stopped = false;
};

std::uint16_t status_of(CURL* curl) {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return static_cast<std::uint16_t>(status);
}

std::size_t take_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto* exchange = static_cast<Exchange*>(user);
    const std::size_t n = size * count;
    if (!exchange->status_seen) {
        exchange->status_seen = true;
        if ((*exchange->on_status)(status_of(exchange->curl)) == BodyStep::Stop) {
            exchange->stopped = true;
            return 0;
        }
    }
    if ((*exchange->on_body)(std::span<const char>(data, n)) == BodyStep::Stop) {
        exchange->stopped = true;
        return 0;
    }
    return n;
}

}  // namespace

FileFetcher::FileFetcher(const manifest_client::HttpAgent& agent, std::size_t block_size)
    : user_agent_(agent.user_agent()),
      allow_loopback_(agent.allow_loopback()),
      block_size_(static_cast<long>(block_size)) {
    curl_ = curl_easy_init();
    if (curl_ == nullptr) base::fatal("libcurl could not make a client");
}

FileFetcher::~FileFetcher() {
    curl_easy_cleanup(static_cast<CURL*>(curl_));
}

std::expected<std::uint16_t, std::string> FileFetcher::get(
    std::string_view url, const std::function<BodyStep(std::uint16_t)>& on_status,
    const std::function<BodyStep(std::span<const char>)>& on_body) {
    CURL* curl = static_cast<CURL*>(curl_);
    curl_easy_reset(curl);
    const std::string address(url);
    Exchange exchange{curl, &on_status, &on_body};
    char error_text[CURL_ERROR_SIZE] = {};
    manifest_client::set_get_options(curl, address, user_agent_, allow_loopback_);
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, block_size_);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &take_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &exchange);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_text);

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    if (exchange.stopped) return status_of(curl);
    if (code != CURLE_OK)
        return std::unexpected(manifest_client::get_failure_text(code, error_text, allow_loopback_));
    // An empty body calls no handler: the status is told now.
    const std::uint16_t status = status_of(curl);
    if (!exchange.status_seen) (void)on_status(status);
    return status;
}

}  // namespace shell::ml
