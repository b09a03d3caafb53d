#include "manifest_client/http_agent.hpp"

#include <curl/curl.h>
#include <fmt/format.h>

#include <mutex>

#include "base/fatal.hpp"
#include "manifest_client/get_options.hpp"

namespace manifest_client {
namespace {

void init_curl_once() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            base::fatal("libcurl could not be initialised");
    });
}

struct BodySink {
    std::string* body;
    std::size_t limit;
    bool over_limit = false;
};

std::size_t write_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const std::size_t n = size * count;
    // Checked before anything is kept, so an oversized answer never grows the buffer past the limit.
    if (n > sink->limit - sink->body->size()) {
        sink->over_limit = true;
        return 0;
    }
    sink->body->append(data, n);
    return n;
}

struct HeaderList {
    curl_slist* list = nullptr;
    ~HeaderList() { curl_slist_free_all(list); }
};

}  // namespace

struct HttpAgent::Handle {
    CURL* curl = nullptr;
    ~Handle() {
        if (curl) curl_easy_cleanup(curl);
    }
};

HttpAgent::HttpAgent(std::string user_agent, bool allow_loopback)
    : user_agent_(std::move(user_agent)),
      allow_loopback_(allow_loopback),
      handle_(std::make_unique<Handle>()) {
    init_curl_once();
    handle_->curl = curl_easy_init();
    if (!handle_->curl) base::fatal("libcurl could not make a client");
}

HttpAgent::~HttpAgent() = default;
HttpAgent::HttpAgent(HttpAgent&&) noexcept = default;
HttpAgent& HttpAgent::operator=(HttpAgent&&) noexcept = default;

std::expected<HttpAnswer, std::string> HttpAgent::get(std::string_view url,
                                                      std::span<const std::string_view> headers,
                                                      std::size_t body_limit) const {
    CURL* curl = handle_->curl;
    curl_easy_reset(curl);
    const std::string address(url);
    HeaderList header_list;
    for (std::string_view line : headers) {
        header_list.list = curl_slist_append(header_list.list, std::string(line).c_str());
    }
    HttpAnswer answer;
    BodySink sink{&answer.body, body_limit};
    char error_text[CURL_ERROR_SIZE] = {};
    set_get_options(curl, address, user_agent_, allow_loopback_);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, header_list.list);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &write_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_text);

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    if (code != CURLE_OK) {
        if (code == CURLE_WRITE_ERROR && sink.over_limit)
            return std::unexpected(
                fmt::format("the response body is larger than request limit: {}", body_limit));
        return std::unexpected(get_failure_text(code, error_text, allow_loopback_));
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    answer.status = static_cast<std::uint16_t>(status);
    return answer;
}

HttpAgent new_http_agent(std::string user_agent, bool allow_loopback) {
    return HttpAgent(std::move(user_agent), allow_loopback);
}

}  // namespace manifest_client
